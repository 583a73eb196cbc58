// The article window's page "Relasjon": typed relations from the article to others (upper
// list) and from others to it (lower list), new ones of the type chosen in the box above, and
// "Synkroniser til ... alle varianter", which gives every other variant of the product the
// article's relations. An article is never related to itself.
#pragma once

#include "articleframeparts.h"

#include "core/ui/genericframe.h"

#include <QHash>
#include <QPointer>

class QAction;
class QComboBox;
class QMenu;
class QToolButton;
class TDataSet;
class TGridView;

class TfraVarerelasjon : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVarerelasjon(QWidget* parent = nullptr);
    ~TfraVarerelasjon() override;

    TDataSet* qryVareRelasjonFra;
    TDataSet* qryVareRelasjonTil;
    TDataSet* qryVareRelasjonType;
    TGridView* viewFra;
    TGridView* viewTil;
    QComboBox* lcVareRelasjonType;
    QToolButton* btnSynkroniser;
    QAction* pmiAlleVarianter;
    // The window whose record commands the lists take over while one of them has the focus.
    QPointer<QObject> OwnerForm;

    void SetMasterSource(TDataSet* master);
    // Raises "You must choose a datasource before setting this property" without a master.
    void SetMasterField(const QString& field);
    void SetActive(bool active);
    bool Active() const;
    // Gives every other variant of the product the relations of the shown article.
    void SynkroniserAlleVarianter();

signals:
    // A list took the focus: the record commands act on its rows.
    void ListEntered(TDataSet* dataSet);

private:
    QString Article() const;
    QVariant DefaultType() const;
    void NewRow(TDataSet& d, const char* articleField);
    void RefuseSelfRelation(TDataSet& d);
    QPointer<TDataSet> FMaster;
    QString FMasterField;
    ostrel::articles::TArticleNames FNames;
};
