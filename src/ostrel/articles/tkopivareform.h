// "Ny vare basert på gjeldende vare": makes a new article from the shown one through the
// database's KopierVare, optionally in a new or existing product with a colour and size,
// then copies its sales and cost prices and gives it an EAN-13 code when it has none.
// Rules in tkopivareformrules.h; EAN-13 codes in ean13rules.h.
#pragma once

#include "core/ui/genericform.h"

#include <optional>
#include <memory>

namespace Ui {
class TKopiVareForm;
}

class TKopiVareForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TKopiVareForm(QWidget* parent = nullptr);
    ~TKopiVareForm() override;

    std::unique_ptr<Ui::TKopiVareForm> ui;

    // The source article before the window shows; after OK the new article.
    const QString& Va_ID() const { return FVa_ID; }
    void SetVa_ID(const QString& vaId);

    // The copy with the window's choices (run by OK).
    void KopierVare(const QString& fraVaId, const QString& tilVaId);
    // The copy without the window's choices, for callers that do not show it: no prices, no
    // EAN code, no colour or size.
    void KopierVare(const QString& fraVaId, const QString& tilVaId, const QString& pNavn, bool copySymbols,
                    bool copyDescriptions, bool copyDimensions);

private:
    void Ok();
    void NewProductToggled(bool checked);
    void BuildArticleNumber();
    void CreateEan(const QString& vaId);
    struct TChoice {
        QVariant Id;
        QString Code;
        std::optional<int> Priority;
    };
    static TChoice Current(const class QComboBox* combo);

    QString FVa_ID;
    QVariant FNyP_ID, FNyP_Navn;
};
