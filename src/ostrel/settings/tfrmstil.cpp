/*
 * Lets the user pick a theme and a simplified interface in a modal dialog. While it is open, a new
 * theme or a tick in "Ikke bruk tema" goes through Changed to the caller's callback. The
 * simplified setting has no such preview and is read through Simplified. Nothing is stored here;
 * the caller acts on the result of Execute.
 */
#include "tfrmstil.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/dialogbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmStil::TfrmStil(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmStil"));
    setWindowTitle(QStringLiteral("Stil"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("tsStil"));
    tabs->addTab(page, QStringLiteral("Stil"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(new QLabel(QStringLiteral("Velg ditt tema:"), page));
    cbSkinName = new QComboBox(page);
    cbSkinName->setObjectName(QStringLiteral("cbSkinName"));
    cbSkinName->addItems(TApplicationContext::Instance().MainServices().StyleNames());
    pageLayout->addWidget(cbSkinName);
    chkIkkeBrukTema = new QCheckBox(QStringLiteral("Ikke bruk tema"), page);
    chkIkkeBrukTema->setObjectName(QStringLiteral("chkIkkeBrukTema"));
    pageLayout->addWidget(chkIkkeBrukTema);
    chkForenkletGrensesnitt = new QCheckBox(QStringLiteral("Forenklet grensesnitt"), page);
    chkForenkletGrensesnitt->setObjectName(QStringLiteral("chkForenkletGrensesnitt"));
    pageLayout->addWidget(chkForenkletGrensesnitt);
    pageLayout->addStretch();
    layout->addWidget(tabs);
    // Creates both buttons and assigns the two members, so the connections below must come after
    // it.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(cbSkinName, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    connect(chkIkkeBrukTema, &QCheckBox::toggled, this, [this] { Changed(); });
}

bool TfrmStil::Execute(const QString& currentTheme, bool simplified, const std::function<void(const QString&)>& onChange)
{
    // Cleared while the controls get their start values, so that setting them does not reach the
    // caller as a choice by the user.
    FOnChange = nullptr;
    cbSkinName->setCurrentIndex(cbSkinName->findText(currentTheme));
    chkForenkletGrensesnitt->setChecked(simplified);
    FOnChange = onChange;
    const bool ok = ShowModal() == TModalResult::mrOk;
    // The callback may refer to the caller's local variables, so it is dropped as soon as the
    // dialog closes.
    FOnChange = nullptr;
    return ok;
}

QString TfrmStil::ChosenTheme() const
{
    // The combo box keeps its selection while the tick is set, so removing the tick brings the
    // same theme back.
    return chkIkkeBrukTema->isChecked() ? QString() : cbSkinName->currentText();
}

bool TfrmStil::Simplified() const
{
    return chkForenkletGrensesnitt->isChecked();
}

void TfrmStil::Changed()
{
    if (FOnChange)
        FOnChange(ChosenTheme());
}
