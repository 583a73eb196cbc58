#include "core/ui/messageboxservice.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

QString titleOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Advarsel");
    case TMsgDlgType::mtError: return QStringLiteral("Feil");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Bekreft");
    default: return QStringLiteral("Informasjon");
    }
}

QString captionOf(TModalResult r)
{
    switch (r) {
    case TModalResult::mrOk: return QStringLiteral("OK");
    case TModalResult::mrCancel: return QStringLiteral("Avbryt");
    case TModalResult::mrAbort: return QStringLiteral("Avbryt");
    case TModalResult::mrRetry: return QStringLiteral("Prøv igjen");
    case TModalResult::mrIgnore: return QStringLiteral("Ignorer");
    case TModalResult::mrYes: return QStringLiteral("&Ja");
    case TModalResult::mrNo: return QStringLiteral("&Nei");
    case TModalResult::mrAll: return QStringLiteral("Alle");
    default: return QString();
    }
}

QMessageBox::ButtonRole roleOf(TModalResult r)
{
    switch (r) {
    case TModalResult::mrYes: return QMessageBox::YesRole;
    case TModalResult::mrNo: return QMessageBox::NoRole;
    case TModalResult::mrCancel:
    case TModalResult::mrAbort: return QMessageBox::RejectRole;
    default: return QMessageBox::AcceptRole;
    }
}

} // namespace

void TMessageBoxService::Show(TMsgDlgType type, const QString& text)
{
    ShowCaptioned(type, titleOf(type), text);
}

void TMessageBoxService::ShowCaptioned(TMsgDlgType type, const QString& caption, const QString& text)
{
    ShowDetailed(type, caption, text, QString());
}

void TMessageBoxService::ShowDetailed(TMsgDlgType type, const QString& caption, const QString& text,
                                      const QString& detail)
{
    QMessageBox box(iconOf(type), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}

TModalResult TMessageBoxService::Ask(TMsgDlgType type, const QString& text, const TMsgDlgButtons& buttons,
                                     TModalResult defaultButton)
{
    QMessageBox box(iconOf(type), titleOf(type), text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPair<QAbstractButton*, TModalResult>> map;
    for (TModalResult r : buttons) {
        QPushButton* b = box.addButton(captionOf(r), roleOf(r));
        map.append({b, r});
        if (r == defaultButton)
            box.setDefaultButton(b);
        if (r == TModalResult::mrCancel || r == TModalResult::mrAbort || (r == TModalResult::mrNo && !buttons.contains(TModalResult::mrCancel)))
            box.setEscapeButton(b);
    }
    box.exec();
    for (const auto& [button, result] : map)
        if (box.clickedButton() == button)
            return result;
    return TModalResult::mrCancel;
}

std::optional<QString> TMessageBoxService::Input(const QString& caption, const QString& prompt, const QString& value,
                                                 bool password)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
