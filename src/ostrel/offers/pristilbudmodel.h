// The price-offer window's record without its widgets: the offer, its lines, departments,
// countries, campaign codes and till log; what a new offer starts with, the checks and the
// question of a save, the copy, the delete of an offer (and of its group), the department and
// country helpers, the group's price categories, the statistics and the dynamic lines.
#pragma once

#include "core/currency.h"
#include "core/recordmodel.h"

#include <QVariant>

#include <optional>

class TField;

class TPristilbudModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TPristilbudModel(QObject* parent = nullptr);

    TDataSet* const Pristilbud;
    TDataSet* const qryPristilbudlinje;
    TDataSet* const qryPristilbudInternkunde;
    TDataSet* const qryPristilbudLand;
    TDataSet* const qryKampanjeKode;
    TDataSet* const qryPristilbudlogg;
    TDataSet* const qryGruppe; // the other offers of the group, one per price category
    TDataSet* const qryForhandsvisning; // the articles of the dynamic filter with their prices
    TDataSet* const qryAnnonse;         // the advertisement of the offer, at most one row

    TFaultList Check() const override;

    int PrId() const; // -1 when no saved offer is shown
    bool Inserting() const;
    // The offer copied in the database after the question; returns the copy's id, or -1 when
    // declined or no offer is shown (told).
    int Copy();
    // The offer deleted after its questions, with its group; true when deleted.
    bool DeleteOffer();
    // "Legg til alle avd" and "Legg til alle land"; both clean the departments afterwards.
    void AddAllDepartments();
    void AddAllCountries();
    // Departments outside the offer's countries or no offer candidates leave it.
    void CleanDepartments();
    // The same campaign in one more price category, or one less.
    void AddPriceCategory(int piId);
    void RemovePriceCategory(int piId);
    // "Oppdater": the planning figures, or the achieved results.
    void UpdateStatistics(bool planning);
    // The tools of the line grid, each after its question, on the offer and its whole group
    // (whole-number prices on the offer alone); false when declined.
    bool SetPercentForAllLines(TCurrency percent);
    // The window's percentage off the ordinary price that a newly typed article starts with.
    void SetLinePercent(TCurrency percent) { FLinePercent = percent; }
    bool MarkNetPrices();
    bool RemoveDiscontinued();
    bool RoundToWholeNumbers();
    // The preview of the dynamic selection for the filter, discount and net price as they stand
    // in the record (also unsaved); closed when the filter is empty.
    void RefreshPreview();
    // Brings the dynamic lines in step with the stored filter; returns the lines changed.
    int UpdateDynamicLines();
    // The advertisement row of the shown offer, started when it has none.
    void EnsureAdvertisement();
    // Saves the offer when it is new, so that rows can hang on it.
    void EnsureSaved();

private:
    void NewRecord();
    void BeforePost();
    void AfterPost();
    void LineBeforePost(TDataSet& d);
    void AfterLineChange();
    void LineArticleChanged(TField& f);
    void LinePriceChanged(TField& f);
    std::optional<int> RoundingDigit() const;
    bool FLineUpdating = false;
    TCurrency FLinePercent;
    void ReopenDetails();
    void CategoryChanged(TField& f);
    int FTypeBeforeEdit = -1;
    QVariant FPiBeforeEdit;
    bool FConvertPrices = false;
};
