// A PDF shown inside a window: its first page rendered to a picture by Qt Pdf. Load says false
// when the file cannot be shown, so the caller can hand it to the desktop's program instead.
#pragma once

#include <QScrollArea>

class QLabel;

class TPdfView : public QScrollArea {
    Q_OBJECT
public:
    explicit TPdfView(QWidget* parent = nullptr);
    bool Load(const QString& fileName);
    void Clear();
    QString FileName() const { return FFileName; }
    bool HasPage() const;

private:
    QLabel* FPage;
    QString FFileName;
};
