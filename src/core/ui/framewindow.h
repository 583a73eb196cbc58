// A record window that is one frame: the frame fills the window's details page (no Designer
// form to stand in for), is created with the window and loaded once the window is created.
// The window names its main dataset in its description as any record window does.
//
//   class TfrmStock : public TfrmFrameWindow {
//   public:
//       TfrmStock()
//       {
//           auto* stock = CreateFrame<TfraStock>();
//           HostFrame(stock, "Beholdningsoversikt", [stock] { stock->Execute(QString()); });
//           SetDescription({.MainDataSet = "qryBeholdning", .IdFieldname = "SkuID"});
//       }
//   };
#pragma once

#include "core/ui/genericmdiform.h"

#include <functional>

class TfraGeneric;

class TfrmFrameWindow : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfraGeneric* HostedFrame() const { return FFrame; }
    void FormCreate() override;

protected:
    // Puts the frame on the window under caption; load runs after the window's creation steps.
    void HostFrame(TfraGeneric* frame, const QString& caption, std::function<void()> load = {});

private:
    TfraGeneric* FFrame = nullptr;
    std::function<void()> FLoad;
};
