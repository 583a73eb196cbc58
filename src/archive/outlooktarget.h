// The message view: mail messages dropped on it (or pasted, or chosen) as .eml or .msg
// files, with the list of messages when there are several, sender, recipients, subject,
// body and attachments of the selected one. Attachments are written to the user's private
// temporary folder and opened only when the user asks; an attached message opens in a
// view of its own. The archive's selection dialog saves every message into the archive.
#pragma once

#include "archive/mailmessage.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QTextEdit;
class QTreeWidget;
class QSplitter;
class QAction;
class QActionGroup;

class TFormOutlookTarget : public QWidget {
    Q_OBJECT
public:
    explicit TFormOutlookTarget(QWidget* parent = nullptr);
    ~TFormOutlookTarget() override;

    // Components.
    QTreeWidget* ListViewBrowser;
    QLineEdit* EditFrom;
    QTreeWidget* ListViewTo;
    QLineEdit* EditSubject;
    QTextEdit* MemoBody;
    QTreeWidget* ListViewAttachments;
    QMenu* PopupMenuList;
    QAction* actOpenAttachment;
    QAction* actViewLarge;
    QAction* actViewSmall;
    QAction* actViewList;
    QAction* actViewDetails;
    QMenu* PopupMenuMain;
    QAction* actSaveAs;
    QAction* actRemove;
    QAction* actPaste;
    QLabel* StatusBar1;

    // Reads the files as dropped messages (in place of the earlier ones). Files that cannot
    // be read are reported together; the others are shown.
    void DropFiles(const QStringList& files);
    int MessageCount() const { return int(FMessages.size()); }
    // Raises "Ugyldig melding indeks" for an index outside the list.
    void SelectItem(int index);
    const ostrel::archive::TMailMessage* CurrentMessage() const;
    QString CurrentSubject() const;
    // Saves the shown message as a file; an empty name asks for one. Returns the file.
    QString SaveMessage(const QString& fileName);
    // Opens an attachment of the shown message (by its row); an attached message gets a view.
    void OpenAttachment(int row);
    // Clears the view ("Fjern").
    void Clear();
    // Views opened for attached messages.
    QList<TFormOutlookTarget*> ChildViews() const;
    // The caption of each attachment row as shown.
    QStringList AttachmentCaptions() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    explicit TFormOutlookTarget(const ostrel::archive::TMailMessage& owned, TFormOutlookTarget* parentView);
    void Build();
    void ShowMessage(int index);
    void ClearDetails();
    void FormatCaptions();
    void Paste();
    void DeleteTemporaryFiles();
    static QStringList MessageFiles(const class QMimeData* data);

    QList<ostrel::archive::TMailMessage> FMessages;
    int FCurrent = -1;
    QStringList FCleanUpList;
    QList<QPointer<TFormOutlookTarget>> FChildForms;
    QPointer<TFormOutlookTarget> FParentForm;
    QSplitter* FSplitter;
};
