#include "settingsframes.h"

namespace ostrel::settings {

const QList<TSettingsFrame>& SettingsFrames()
{
    static const QList<TSettingsFrame> frames = {
    };
    return frames;
}

const TSettingsFrame* SettingsFrameOfPage(const QString& page)
{
    for (const TSettingsFrame& f : SettingsFrames())
        if (f.Page == page)
            return &f;
    return nullptr;
}

} // namespace ostrel::settings
