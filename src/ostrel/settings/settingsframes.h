// The frames of the settings window, one row per page: a frame is made on the first visit of
// its page, given its component name (part of the rights data), placed on the page, and told
// to load itself on every visit. A page whose frame has no row here is not shown.
//
// A frame class plugs in with one row in settingsframes.cpp:
//
//   SettingsFrame<TfraLand>("tsLand", "fraLand"),
//
// which expects of the class a constructor taking the parent page, `void Execute()` (loads or
// re-reads the frame) and `TDataSet* MainDataSet() const` (the dataset the window's record
// commands act on while the page shows; nullptr when the frame sets the window's main dataset
// itself). Frames that need more than that give the three functions of the row themselves.
#pragma once

#include "core/ui/genericframe.h"

#include <QList>
#include <QString>
#include <functional>
#include <type_traits>

class QWidget;
class TDataSet;
class TInnstillForm;

namespace ostrel::settings {

struct TSettingsFrame {
    QString Page;  // component name of the page (top page or "Generelt" sub-page)
    QString Name;  // component name of the frame; empty: the frame has none
    std::function<QWidget*(TInnstillForm& form, QWidget* page)> Create;
    std::function<void(TInnstillForm& form, QWidget* frame)> Execute;
    std::function<TDataSet*(QWidget* frame)> MainDataSet;
};

template <typename T>
TSettingsFrame SettingsFrame(const char* page, const char* name)
{
    return {.Page = QString::fromLatin1(page),
            .Name = QString::fromLatin1(name),
            .Create = [](TInnstillForm&, QWidget* parent) -> QWidget* {
                if constexpr (std::is_base_of_v<TfraGeneric, T>)
                    return CreateFrame<T>(parent);
                else
                    return new T(parent);
            },
            .Execute = [](TInnstillForm&, QWidget* frame) { static_cast<T*>(frame)->Execute(); },
            .MainDataSet = [](QWidget* frame) -> TDataSet* { return static_cast<T*>(frame)->MainDataSet(); }};
}

// Every frame the settings window hosts.
const QList<TSettingsFrame>& SettingsFrames();
// The row of a page, nullptr when the page has none.
const TSettingsFrame* SettingsFrameOfPage(const QString& page);

} // namespace ostrel::settings
