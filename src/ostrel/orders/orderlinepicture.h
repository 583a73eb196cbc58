// The picture of the current line's article under the stock panel, while "Vis" is ticked:
// the first of its pictures, the next on a right click (round to the first again), the
// picture at full size on a left click.
#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QTimer;

namespace ostrel::orders {

class TOrderModel;

class TOrderLinePicture : public QWidget {
    Q_OBJECT
public:
    TOrderLinePicture(TOrderModel* model, QCheckBox* vis, QWidget* parent);

    QLabel* VareBilde;
    // The current line's article's pictures read again (none while "Vis" is not ticked).
    void Read();
    // The next picture of the article; the first after the last.
    void NextPicture();
    // The picture viewer with the picture shown.
    void ShowFullSize();
    const QStringList& Files() const { return FFiles; }
    int Current() const { return FCurrent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCurrent();
    TOrderModel* FModel;
    QCheckBox* FVis;
    QTimer* FTimer;
    QStringList FFiles;
    int FCurrent = -1;
    std::optional<QString> FArticle; // the article read last
};

} // namespace ostrel::orders
