// What the purchase-order and article windows reach of the price-label parts made by class
// name (see core/ui/partinterfaces.h for the pattern): the label archive shown on a page and
// the purchase order read by the dialogs that window opens.
#pragma once

class QString;
class TfrmDocumentInfo;

// The price-label archive of an article, or of the articles of a purchase order, on a page of
// the window that shows it: the stored label files with their label data.
class IPriceLabelArchive {
public:
    virtual ~IPriceLabelArchive() = default;
    virtual void SetVa_ID(const QString& vaId) = 0;
    virtual void SetBe_Id(int beId) = 0; // -1: none
    // The hosting window's document archive, where a label file is filed; nullptr: none.
    virtual void SetDocumentArcive(TfrmDocumentInfo* archive) = 0;
    // "Vis prislapp": the stored file of the current row shown beside the list.
    virtual void SetPreview(bool on) = 0;
    // Reads the list and shows the first row.
    virtual void Execute() = 0;
};

// The purchase-order window as the dialogs it opens read it.
class IPurchaseOrderWindow {
public:
    virtual ~IPurchaseOrderWindow() = default;
    // The purchase order shown.
    virtual int Be_ID() const = 0;
};
