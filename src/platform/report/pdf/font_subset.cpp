/*
 * Makes a TrueType subset of a font that holds only the glyphs a PDF uses, through the HarfBuzz
 * subsetter, along with a table from each original glyph id to its id in the subset. fontSubset
 * rebuilds a face from the tables Qt reads out of the font, plans a subset of glyph 0 plus the
 * requested glyphs, and copies out both the subset program and the mapping. hasTrueTypeOutlines
 * tells whether a font has the tables this needs. Each HarfBuzz failure ends in a ReportError
 * naming the font family.
 */
#include "platform/report/pdf/internal/font_subset.h"

#include "platform/report/engine/layout.h"

#include <hb-subset.h>

#include <algorithm>
#include <memory>

namespace korva::report::pdf {

namespace {

// The tables a subset of TrueType glyphs is made from.
// Hinting is left out: a PDF is drawn at any size and readers do not hint.
constexpr const char *kTables[] = {"head", "hhea", "hmtx", "maxp", "OS/2", "loca", "glyf"};

// Lets unique_ptr free each HarfBuzz object with its own destroy function, so every throw below
// releases what was already made.
template <class T, void (*Free)(T *)>
struct HbDeleter {
    void operator()(T *p) const { Free(p); }
};
using Face = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using Input =
    std::unique_ptr<hb_subset_input_t, HbDeleter<hb_subset_input_t, hb_subset_input_destroy>>;
using Plan = std::unique_ptr<hb_subset_plan_t, HbDeleter<hb_subset_plan_t, hb_subset_plan_destroy>>;
using Blob = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;

}  // namespace

bool hasTrueTypeOutlines(const QRawFont &font)
{
    // A font needs a 'glyf' and a 'head' table to pass; a font whose outlines are only in CFF has
    // no 'glyf' and fails here.
    return font.isValid() && !font.fontTable("glyf").isEmpty() && !font.fontTable("head").isEmpty();
}

FontSubset fontSubset(const QRawFont &font, const QList<quint32> &glyphs)
{
    const std::string what = "cannot embed the font " + font.familyName().toStdString();
    // The face is rebuilt from its tables, read through Qt (it may come from
    // a file, a collection or memory).
    Face builder(hb_face_builder_create());
    for (const char *tag : kTables) {
        const QByteArray table = font.fontTable(tag);
        // Tables the font lacks are skipped and left out of the rebuilt face.
        if (table.isEmpty())
            continue;
        // DUPLICATE makes HarfBuzz copy the bytes, because table is freed at the end of each pass;
        // the builder keeps its own reference, so the blob can be released right after.
        Blob blob(hb_blob_create(table.constData(), static_cast<unsigned>(table.size()),
                                 HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
        hb_face_builder_add_table(builder.get(), hb_tag_from_string(tag, 4), blob.get());
    }
    // Writes the builder's tables out as one font file, which hb_face_create then parses as an
    // ordinary face.
    Blob whole(hb_face_reference_blob(builder.get()));
    Face face(hb_face_create(whole.get(), 0));
    Input input(hb_subset_input_create_or_fail());
    if (!face || !input)
        throw ReportError(what);
    hb_set_t *glyphSet = hb_subset_input_glyph_set(input.get());
    // Glyph 0, the font's .notdef glyph, is always kept.
    hb_set_add(glyphSet, 0);
    for (quint32 g : glyphs)
        hb_set_add(glyphSet, g);
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING);
    Plan plan(hb_subset_plan_create_or_fail(face.get(), input.get()));
    if (!plan)
        throw ReportError(what);
    Face subset(hb_subset_plan_execute_or_fail(plan.get()));
    if (!subset)
        throw ReportError(what);
    Blob blob(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob.get(), &length);
    if (!data || length == 0)
        throw ReportError(what);
    FontSubset result;
    result.program = QByteArray(data, static_cast<qsizetype>(length));
    const hb_map_t *oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    // The map covers ids 0 up to the largest requested id, two bytes each; with no glyphs it holds
    // only glyph 0.
    const quint32 last = glyphs.isEmpty() ? 0 : *std::max_element(glyphs.begin(), glyphs.end());
    result.glyphMap = QByteArray(static_cast<qsizetype>(last + 1) * 2, '\0');
    // Each entry holds the new id, high byte first; ids left out of the subset stay zero. For
    // glyphs {3, 7} the map is 16 bytes, and glyph 7's new id sits at bytes 14 and 15.
    for (quint32 g = 0; g <= last; ++g) {
        const hb_codepoint_t to = hb_map_get(oldToNew, g);
        if (to == HB_MAP_VALUE_INVALID)
            continue;
        result.glyphMap[2 * g] = static_cast<char>(to >> 8);
        result.glyphMap[2 * g + 1] = static_cast<char>(to & 0xff);
    }
    return result;
}

}  // namespace korva::report::pdf
