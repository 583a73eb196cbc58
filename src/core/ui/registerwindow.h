// A record window that hosts one register frame (registerframe.h): the frame's list is the
// window's main dataset, with the table and key given here. Opened by class name like any
// record window; an area declares one in a few lines:
//
//   class TfrmSesong : public TfrmRegisterWindow {
//       Q_OBJECT
//   public:
//       TfrmSesong() { Host(new TfraRegister(kSesong, "fraSesong", nullptr), "Sesong", "Sesong", "Ses_Id", "Ses_Navn"); }
//   };
#pragma once

#include "core/ui/framewindow.h"
#include "core/ui/registerframe.h"

class TfrmRegisterWindow : public TfrmFrameWindow {
    Q_OBJECT
public:
    TfraRegister* Frame() const { return static_cast<TfraRegister*>(HostedFrame()); }

protected:
    // Puts frame on the window, its dataset the main one with idField as key.
    void Host(TfraRegister* frame, const QString& caption, const QString& table, const QString& idField,
              const QString& lookupField = {});
};
