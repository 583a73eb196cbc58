// The frames of the settings window, one row per frame in the window's page table
// (core/ui/recordpagehost.h): a frame is made on the first visit of its page, given its
// component name (part of the rights data), placed on the page, and told to load itself on
// every visit. A page whose frame has no row here is not shown.
//
// A frame class plugs in with one row in settingsframes.cpp:
//
//   SettingsFrame<TfraLand>("tsLand", "fraLand"),
//
// which expects of the class a constructor taking the parent page, `void Execute()` (loads or
// re-reads the frame) and `TDataSet* MainDataSet() const` (the dataset the window's record
// commands act on while the page shows; nullptr when the frame sets the window's main dataset
// itself). Frames that need more than that give the functions of the row themselves.
#pragma once

#include "core/ui/genericframe.h"
#include "core/ui/recordpagehost.h"

#include <QList>
#include <type_traits>

namespace ostrel::settings {

template <typename T>
TRecordPage SettingsFrame(const char* page, const char* name)
{
    return {.Page = QString::fromLatin1(page),
            .FrameName = QString::fromLatin1(name),
            .Create = [](QWidget* parent) -> QWidget* {
                if constexpr (std::is_base_of_v<TfraGeneric, T>)
                    return CreateFrame<T>(parent);
                else
                    return new T(parent);
            },
            .Load = [](QWidget* frame, const QVariant&) { static_cast<T*>(frame)->Execute(); },
            .DataSet = [](QWidget* frame) -> TDataSet* { return static_cast<T*>(frame)->MainDataSet(); }};
}

// Every frame the settings window hosts.
const QList<TRecordPage>& SettingsFrames();

} // namespace ostrel::settings
