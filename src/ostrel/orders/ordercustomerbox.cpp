/*
 * Lets the user set the order's customer by typing a number, picking from a list or dropping a
 * grid row. All three ways put the number in Or_Ku_IdEdit and end in KundeNrEntered, so the
 * model's checks are the same for each, and the window's callback runs only when the model reports
 * success. The edit and the list take turns being visible, switched by the checkable menu entry.
 */
#include "ordercustomerbox.h"

#include "ui_tordreform.h"

#include "ordermodel.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace ostrel::orders {

using ostrel::ui::Guarded;

TOrderCustomerBox::TOrderCustomerBox(QWidget* window, Ui::TOrdreForm& form, TOrderModel* model, QAction* hideDetails,
                                     std::function<void()> entered)
    : QObject(window), FUi(form), FModel(model), FEntered(std::move(entered))
{
    pmKunde = new QMenu(window);
    pmKunde->setObjectName(QStringLiteral("pmKunde"));
    miApneKunde = pmKunde->addAction(QStringLiteral("Åpne kunde"));
    miApneKunde->setObjectName(QStringLiteral("miApneKunde"));
    pmiVisKundeListe = pmKunde->addAction(QStringLiteral("Vis kundeliste"));
    pmiVisKundeListe->setObjectName(QStringLiteral("pmiVisKundeListe"));
    pmiVisKundeListe->setCheckable(true);
    pmKunde->addAction(hideDetails);
    connect(miApneKunde, &QAction::triggered, this, Guarded([this] {
                if (const std::optional<int> ku = FModel->IntValue("Or_Ku_ID"))
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), *ku);
            }));
    connect(pmiVisKundeListe, &QAction::toggled, this, Guarded([this](bool on) { ViserKundeliste(on); }));
    for (QWidget* w : std::initializer_list<QWidget*>{FUi.Or_Ku_IdEdit, FUi.dbKu_Navn, FUi.gbKunde, FUi.Or_Eier_Ik_Ku_ID,
                                                       FUi.DBLookupComboBox1, FUi.FraKundeNrDBEdit, FUi.dbcbOr_Fra_Ik_Ku_ID}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) { pmKunde->popup(w->mapToGlobal(p)); });
    }
    // The list starts hidden to match the unchecked menu entry; toggled fires only on a change and
    // would not set this.
    FUi.lcKunde->setVisible(false);
    // activated is sent only for a choice made by the user, so selecting a row in code, as
    // ViserKundeliste does, does not enter a customer. setText does not send editingFinished,
    // hence the direct call.
    connect(FUi.lcKunde, &QComboBox::activated, this, Guarded([this] {
                FUi.Or_Ku_IdEdit->setText(FUi.lcKunde->currentData().toString());
                KundeNrEntered();
            }));
    FUi.Or_Ku_IdEdit->setAcceptDrops(true);
    FUi.Or_Ku_IdEdit->installEventFilter(this);
    connect(FUi.Or_Ku_IdEdit, &QLineEdit::editingFinished, this, Guarded([this] { KundeNrEntered(); }));
}

void TOrderCustomerBox::KundeNrEntered()
{
    if (FModel->EnterCustomerNumber(FUi.Or_Ku_IdEdit->text()) && FEntered)
        FEntered();
}

// The list is read the first time it is shown.
void TOrderCustomerBox::ViserKundeliste(bool on)
{
    if (on && ostrel::ui::LookupOf(FUi.lcKunde).isEmpty())
        ostrel::ui::BindLookup(FUi.lcKunde, QStringLiteral("KundeAdresse"));
    FUi.lcKunde->setVisible(on);
    FUi.Or_Ku_IdEdit->setVisible(!on);
    // findData gives -1 when the order's customer is not in the list, and max turns that into row
    // 0. This only moves the selection; the order keeps its customer.
    if (on)
        FUi.lcKunde->setCurrentIndex(std::max(0, FUi.lcKunde->findData(FModel->Value("Or_Ku_ID"))));
}

bool TOrderCustomerBox::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop) ||
        watched != FUi.Or_Ku_IdEdit)
        return QObject::eventFilter(watched, event);
    // Enter and move events derive from QDropEvent in Qt, so one cast serves all three types.
    // Returning true keeps QLineEdit from handling the drag as plain text.
    auto* drag = static_cast<QDropEvent*>(event);
    const TField* kunde = KundeIDragning(TGridView::RowsSource(drag->mimeData()));
    if (!kunde) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    // The customer is entered only on the drop itself; enter and move merely show whether it would
    // be accepted. The number is captured as text, independent of the source grid's field.
    if (event->type() == QEvent::Drop)
        ostrel::ui::RunGuarded([this, kuId = kunde->AsString()] {
            FUi.Or_Ku_IdEdit->setText(kuId);
            KundeNrEntered();
        });
    return true;
}

// Null means the drop is refused. The source needs a current row with a filled Ku_ID, and the
// order must be open and not locked. An empty order dataset is accepted only while a new order is
// being inserted.
const TField* TOrderCustomerBox::KundeIDragning(const TGridView* kilde) const
{
    if (!kilde || !kilde->DataSet() || !kilde->DataSet()->Active() || kilde->DataSet()->IsEmpty() || !FModel->Ordre->Active() ||
        (FModel->Ordre->IsEmpty() && !FModel->Inserting()) || FModel->OrdreLaast())
        return nullptr;
    const TField* f = kilde->DataSet()->FindField(QStringLiteral("Ku_ID"));
    return f && !f->IsNull() ? f : nullptr;
}

} // namespace ostrel::orders
