// libFuzzer target of the PDF reader: any bytes either load or are refused with an EPdfError.
// A file that loads gives every object it lists (or an EPdfError for one that is broken) and
// the decoded bytes of its streams; an update with a new object, saved after it, loads again
// and has that object. The form layer reads its fields' names, values and rectangles. A crash,
// a hang, unbounded memory or any other exception is a fault.
#include "core/pdfform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace ostrel::pdf;

namespace {

// Objects beyond this number are not asked for: /Size may say millions.
constexpr int kMaxObjects = 2000;

void ReadDocument(const QByteArray& bytes)
{
    TPdfDocument doc;
    try {
        doc.Load(bytes);
    } catch (const EPdfError&) {
        return;
    }
    const TPdfObject* size = doc.Trailer().Get("Size");
    const int count = size && size->Is(TPdfObject::Kind::Int) ? int(std::clamp<qint64>(size->AsInt(), 0, kMaxObjects)) : 0;
    for (int num = 0; num < count; ++num) {
        try {
            const TPdfObject object = doc.Object(num);
            if (object.Is(TPdfObject::Kind::Stream))
                (void)doc.StreamData(object);
        } catch (const EPdfError&) {
        }
    }
    const int added = doc.AddObject(TPdfObject::String("Ostrel"));
    TPdfDocument again;
    again.Load(doc.Save());
    const TPdfObject back = again.Object(added);
    if (!back.Is(TPdfObject::Kind::String) || back.Bytes() != "Ostrel")
        __builtin_trap();
}

void ReadForm(const QByteArray& bytes)
{
    TPdfForm form;
    try {
        form.Load(bytes);
        for (const QString& name : form.FieldNames()) {
            (void)form.FieldValue(name);
            (void)form.FieldRect(name);
        }
    } catch (const EPdfError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadDocument(bytes);
    ReadForm(bytes);
    return 0;
}
