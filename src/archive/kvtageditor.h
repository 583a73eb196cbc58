// A row of coloured tags with an edit box after the last one. A comma or Enter in the box
// adds the text as a tag, Backspace in an empty box takes the last tag back for correction.
// Tag names are compared with regard to letter case. Every change raises OnTagsChanged.
#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class TDataSet;

class TkvTagEditor : public QFrame {
    Q_OBJECT
public:
    explicit TkvTagEditor(QWidget* parent = nullptr);

    QLineEdit* editor;

    const QStringList& Tags() const { return FTags; }
    QString TagsAsCommaList() const;
    // Both replace all tags.
    void SetTagsAsCommaList(const QString& value);
    void SetTagsAsDataset(TDataSet* dataSet); // Ta_Navn of every row
    // The text shown while there are no tags and the box is hidden.
    QString PlaceholderText() const;
    // The labels, left to right.
    QList<QLabel*> TagLabels() const { return FLabels; }

    void ShowEditor(bool show);

Q_SIGNALS:
    void OnTagsChanged(TkvTagEditor* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool AddTag(const QString& name, int firstLeft);
    void PlaceLabel(const QString& name, int firstLeft);
    void ReplaceAll(const QStringList& names);
    int RightEdge() const;
    void UpdatePlaceholder();
    void EditorKeyRelease(int key);

    QStringList FTags;
    QList<QLabel*> FLabels;
    QLabel* FPlaceholder;
};
