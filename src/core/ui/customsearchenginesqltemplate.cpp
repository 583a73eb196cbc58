/*
 * Lets the user write, test and accept an SQL text next to a read-only standard one. Execute fills
 * both editors through Prepare and runs the dialog modally; the caller then reads the custom
 * editor. Every change of the custom text disables OK, and a query that opens in btnTestClick
 * enables it again. The standard text and the test result share one place in the window, and which
 * of them is visible also tells btnTestClick what its next click means.
 */
#include "core/ui/customsearchenginesqltemplate.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::AddButton;
using ostrel::ui::Guarded;

TfrmCustomSearchEngineSQLTemplate::TfrmCustomSearchEngineSQLTemplate(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmCustomSearchEngineSQLTemplate"));
    setWindowTitle(QStringLiteral("Tilpasset spørring"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("Forklaring:"), this);
    auto* infoLayout = new QVBoxLayout(info);
    auto* text = new QLabel(QStringLiteral("Du kan endre standard SQL spørring som blir sendt til serveren når brukeren søker etter data. "
                                           "Det er viktig å merke seg at visse felter og tabeller må være med i spørringen."), info);
    text->setWordWrap(true);
    infoLayout->addWidget(text);
    layout->addWidget(info);
    auto* standard = new QGroupBox(QStringLiteral("Standard SQL spørring:"), this);
    auto* standardLayout = new QVBoxLayout(standard);
    memSQLTemplate = new QPlainTextEdit(standard);
    memSQLTemplate->setObjectName(QStringLiteral("memSQLTemplate"));
    memSQLTemplate->setReadOnly(true);
    standardLayout->addWidget(memSQLTemplate);
    // The test result is shown over the standard template.
    qryTest = new TDataSet(this, QStringLiteral("qryTest"));
    qryTest->SetConnectionName(ostrel::db::kSecondConnection);
    grdTest = new TGrid(standard, QStringLiteral("grdTest"));
    viewTest = grdTest->AddView(QStringLiteral("viewTest"));
    viewTest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewTest->SetDataSet(qryTest);
    // Hidden from the start, because btnTestClick takes a visible grid to mean that a result is
    // open.
    grdTest->setVisible(false);
    standardLayout->addWidget(grdTest);
    // This group and the custom one have the same stretch, so they share extra height equally
    // while the explanation and the button row keep theirs.
    layout->addWidget(standard, 1);
    auto* custom = new QGroupBox(QStringLiteral("Tilpasset SQL spørring"), this);
    auto* customLayout = new QVBoxLayout(custom);
    memCustomSQLTemplate = new QPlainTextEdit(custom);
    memCustomSQLTemplate->setObjectName(QStringLiteral("memCustomSQLTemplate"));
    customLayout->addWidget(memCustomSQLTemplate);
    layout->addWidget(custom, 1);
    auto* buttons = new QHBoxLayout;
    btnKopier = AddButton(this, buttons, "btnKopier", QStringLiteral("Kopier SQL sprørring"));
    btnTest = AddButton(this, buttons, "btnTest", QStringLiteral("Test SQL sprørring"));
    btnIkkeBruk = AddButton(this, buttons, "btnIkkeBruk", QStringLiteral("Ikke bruk tilpasset SQL spørring"));
    buttons->addStretch();
    btnOK = AddButton(this, buttons, "btnOK", QStringLiteral("OK"));
    btnAvbryt = AddButton(this, buttons, "btnAvbryt", QStringLiteral("Avbryt"));
    layout->addLayout(buttons);
    resize(700, 600);

    // Copying replaces the custom text, so it raises textChanged and the copy needs a test like
    // any typed text.
    connect(btnKopier, &QPushButton::clicked, this, [this] { memCustomSQLTemplate->setPlainText(memSQLTemplate->toPlainText()); });
    connect(memCustomSQLTemplate, &QPlainTextEdit::textChanged, this, [this] {
        // A changed text must pass a new test before it can be saved.
        btnOK->setEnabled(false);
        // Text of nothing but blanks counts as empty and cannot be tested.
        btnTest->setEnabled(!memCustomSQLTemplate->toPlainText().trimmed().isEmpty());
    });
    connect(btnTest, &QPushButton::clicked, this, Guarded([this] { btnTestClick(); }));
    connect(btnIkkeBruk, &QPushButton::clicked, this, [this] {
        // Clearing disables OK through textChanged, but the dialog is accepted directly on the
        // next line, so an empty text needs no test.
        memCustomSQLTemplate->clear();
        SetModalResult(TModalResult::mrOk);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TfrmCustomSearchEngineSQLTemplate::Prepare(const QStringList& SQLTemplate, const QStringList& CustomSQLTemplate)
{
    memSQLTemplate->setPlainText(SQLTemplate.join(QLatin1Char('\n')));
    memCustomSQLTemplate->setPlainText(CustomSQLTemplate.join(QLatin1Char('\n')));
    // Must come after the texts are set: setting the custom text raises textChanged, which
    // disables OK. A text that was stored before can thus be accepted unchanged without a new
    // test.
    btnOK->setEnabled(true);
}

bool TfrmCustomSearchEngineSQLTemplate::Execute(const QStringList& SQLTemplate, const QStringList& CustomSQLTemplate)
{
    Prepare(SQLTemplate, CustomSQLTemplate);
    return ShowModal() == TModalResult::mrOk;
}

void TfrmCustomSearchEngineSQLTemplate::btnTestClick()
{
    // The button works as a switch. With a result showing, a click only closes the query and
    // brings the standard text back; it runs nothing. After an edit made while the result is open,
    // one click closes the old result and a second one tests the new text.
    if (grdTest->isVisible()) {
        grdTest->setVisible(false);
        memSQLTemplate->setVisible(true);
        qryTest->Close();
        btnTest->setText(QStringLiteral("Test SQL sprørring"));
        return;
    }
    qryTest->Close();
    // Another query may return other fields, so the old columns go first and new ones are made
    // only after Open, when the fields of the result are known.
    viewTest->RemoveColumns();
    qryTest->SetSQL(memCustomSQLTemplate->toPlainText());
    qryTest->Open(); // an error leaves "OK" disabled
    viewTest->CreateColumnsFromFields();
    // The views are swapped only once the query has opened; if Open throws, the standard text
    // stays in view and the button keeps its caption.
    memSQLTemplate->setVisible(false);
    grdTest->setVisible(true);
    btnOK->setEnabled(true);
    btnTest->setText(QStringLiteral("Lukk SQL resultat"));
}
