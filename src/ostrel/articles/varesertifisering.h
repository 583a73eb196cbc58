// "Sertifisering:" on the article page: the certifications of the register, ticked for the
// shown article (certification data module). It shares the line of article info 2 ("2:"):
// while the info field has the focus, the field takes the line under the caption "2:" and the
// list is hidden; when it loses the focus the line is shared again. A tick puts the article
// in edit; the window saves the ticks after the article.
#pragma once

#include <QList>
#include <QObject>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class TCheckPopup;
class TDataSet;

class TVareSertifisering : public QObject {
    Q_OBJECT
public:
    TVareSertifisering(TDataSet* vare, QFormLayout* form, QLineEdit* info);

    QLabel* lblSertifisering;
    TCheckPopup* ccmbSertifisering;

    // The register's certifications as the list's rows.
    void LoadSertifisering();
    // Ticks the article's certifications.
    void LoadVareSertifisering(const QString& vaId);
    QList<int> Ticked() const;
    void SetTicked(const QList<int>& ids);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShareLine(bool infoFocused);
    TDataSet* FVare;
    QLineEdit* FInfo;
    QLabel* FInfoCaption;
    QHBoxLayout* FLine;
};
