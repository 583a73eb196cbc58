/*
 * Wraps the article statistics frame in a top-level window that forwards calls to it and deletes
 * itself when closed.
 */
#include "tfrmbestillingstatistikk.h"

#include "tfravarestatistikk.h"

#include <QGroupBox>
#include <QVBoxLayout>

TfrmBestillingStatistikk::TfrmBestillingStatistikk(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmBestillingStatistikk"));
    setWindowTitle(QStringLiteral("Statistikk"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    fraVareStatistikk = CreateFrame<TfraVareStatistikk>(this);
    lay->addWidget(fraVareStatistikk);
    resize(900, 500);
}

void TfrmBestillingStatistikk::Execute(const QString& vaId)
{
    fraVareStatistikk->Execute(vaId, false);
}

void TfrmBestillingStatistikk::SetKunButikksalg(bool on)
{
    fraVareStatistikk->KunButikksalg = on;
}

void TfrmBestillingStatistikk::HideUpperPanel()
{
    if (auto* panel = fraVareStatistikk->findChild<QGroupBox*>(QStringLiteral("gbVareStatistikk")))
        panel->hide();
}

// The frame is cleaned up while it still exists. The owner is then told, by signal and by
// callback, before the base class closes the window, so it can drop its pointer in time.
void TfrmBestillingStatistikk::FormClose()
{
    fraVareStatistikk->CleanUp();
    emit OnCloseWindow(this);
    if (FClosed)
        FClosed();
    TfrmGenericForm::FormClose();
}
