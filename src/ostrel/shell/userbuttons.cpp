#include "userbuttons.h"

#include "core/appexec.h"
#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/katalog.h"
#include "core/ui/searchengine.h"
#include "core/ui/shellservice.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel::shell {

void StartExternalProgram(const QString& fileName, const QString& arguments, const QString& workingFolder)
{
    const QFileInfo file(fileName);
    if (!file.exists())
        throw Exception(QStringLiteral("Finner ikke programmet %1").arg(fileName));
    if (!file.isFile() || !file.isExecutable()) {
        if (!ostrel::ui::Shell().OpenDocument(file.absoluteFilePath()))
            throw Exception(QStringLiteral("Klarte ikke å starte %1").arg(fileName));
        return;
    }
    TAppExec exec;
    exec.ExeName = file.absoluteFilePath();
    exec.ExeParams = QProcess::splitCommand(arguments);
    exec.SetExePath(workingFolder.trimmed().isEmpty() ? file.absolutePath() : workingFolder.trimmed());
    exec.Execute();
}

TfrmSearchCatalogButton::TfrmSearchCatalogButton(TKatalogForm* katalog, const TCatalogueButton& current, QWidget* parent)
    : QDialog(parent), FKatalog(katalog)
{
    setObjectName(QStringLiteral("frmSearchCatalogButton"));
    setWindowTitle(QStringLiteral("Hurtigknapp i søkekatalog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Søkebilde:"), this));
    cbPanel = new QComboBox(this);
    cbPanel->setObjectName(QStringLiteral("cbPanel"));
    layout->addWidget(cbPanel);
    layout->addWidget(new QLabel(QStringLiteral("Hurtigknapp:"), this));
    lstKnapper = new QListWidget(this);
    lstKnapper->setObjectName(QStringLiteral("lstKnapper"));
    layout->addWidget(lstKnapper);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    for (TfrmSearchEngine* panel : katalog->Panels())
        cbPanel->addItem(panel->windowTitle(), QString::fromLatin1(panel->metaObject()->className()));
    const int panelIndex = cbPanel->findData(current.SearchEngineClassName);
    if (panelIndex >= 0)
        cbPanel->setCurrentIndex(panelIndex);
    FillButtons(current.ButtonName);
    connect(cbPanel, &QComboBox::currentIndexChanged, this, [this] { FillButtons(QString()); });
    connect(lstKnapper, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSearchCatalogButton::FillButtons(const QString& selectCaption)
{
    lstKnapper->clear();
    TfrmSearchEngine* panel = FKatalog->GetSearchEngineByClassName(cbPanel->currentData().toString());
    if (!panel)
        return;
    for (const QPushButton* button : panel->QuickButtons()) {
        lstKnapper->addItem(button->text());
        if (button->text() == selectCaption)
            lstKnapper->setCurrentRow(lstKnapper->count() - 1);
    }
}

TCatalogueButton TfrmSearchCatalogButton::Current() const
{
    const QListWidgetItem* item = lstKnapper->currentItem();
    return {item ? item->text() : QString(), cbPanel->currentData().toString()};
}

} // namespace ostrel::shell
