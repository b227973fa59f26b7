/*
 * Attaches print-time handlers to billing layouts. element looks up a named layout element and
 * throws std::logic_error when it is absent, so a misnamed element fails when handlers are
 * attached rather than while printing. The handlers keep raw pointers to layout elements and
 * references to the titles, the billing query and the filters, and these must outlive the layout's
 * printing. attachClientTitles shares one key between its generation handler and its group header
 * handler.
 */
#include "billing/run/internal/print_handlers.h"

#include "platform/data/query.h"
#include "platform/report/engine/layout.h"
#include "billing/run/internal/client_titles.h"
#include "billing/run/internal/layout_texts.h"
#include "session/session_queries.h"

#include <QVariantList>

#include <memory>
#include <stdexcept>

namespace korva::billing {

namespace {

template <class T>
T &element(report::Report &layout, const char *name)
{
    T *e = layout.find<T>(QString::fromLatin1(name));
    if (!e)
        throw std::logic_error(std::string("layout ") + layout.name.toStdString() + " has no "
                               + name);
    return *e;
}

// The values that tell one client group from the next: its date, load list,
// agent and client as the billing row holds them.
QVariantList clientGroupKey(data::TQuery &relatorio)
{
    QVariantList key;
    for (const char *field :
         {"DATA_FATURAMENTO", "ROMANEIO", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_CLIENTE"})
        key << relatorio.fieldByName(QString::fromLatin1(field)).value();
    return key;
}

}  // namespace

void attachUserLabel(report::Report &layout, const char *labelName)
{
    auto *label = &element<report::Label>(layout, labelName);
    layout.beforePrint.push_back(
        [label] { label->caption = userCaption() + session::UsuarioAtual(); });
}

void attachLogo(report::Report &layout, const char *imageName)
{
    auto *image = &element<report::Image>(layout, imageName);
    layout.pageHeader.beforePrint.push_back([image] {
        // The tag is the once flag: an image hidden on one header does not set it and is tried
        // again on the next.
        if (!image->visible || image->tag != 0)
            return;
        image->tag = 1;
        try {
            image->picture = session::LogotipoEmpresa().value_or(QImage());
        } catch (...) {
            // A logo that cannot be read leaves the header without one.
        }
    });
}

void attachClientTitles(report::Report &rbRelatorio, ClientTitles &titles, data::TQuery &relatorio,
                        const ReportFilters &filters)
{
    auto *total = &element<report::Variable>(rbRelatorio, "ppVariable1");
    report::Group *client = rbRelatorio.group(QStringLiteral("ppGroup3"));
    if (!client)
        throw std::logic_error("RB_Relatorio has no client group");
    // The group last counted in this generation.
    auto counted = std::make_shared<QVariantList>();
    // Clearing the key at each generation's start makes the first group header always add its
    // total.
    rbRelatorio.beforePrint.push_back([counted, &titles, &filters] {
        counted->clear();
        titles.start(filters);
    });
    client->header.beforePrint.push_back([=, &titles, &relatorio] {
        // open runs before the key check, so a reprinted header still points the subreport at this
        // group's titles.
        const double sum = titles.open(relatorio);
        QVariantList key = clientGroupKey(relatorio);
        if (key == *counted)
            return;
        *counted = std::move(key);
        // Example: groups summing 120 and 80 bring the variable to 200; the second group's header
        // repeated on the next page leaves it at 200.
        total->value = total->value.toDouble() + sum;
    });
}

void attachTitlesShading(report::Report &rbRelatorio)
{
    auto *shape = &element<report::Shape>(rbRelatorio, "ppShape26");
    auto *sub = &element<report::SubReport>(rbRelatorio, "ppSubReport1");
    sub->report().detail.beforePrint.push_back([shape] {
        const bool white = shape->fill.rgb() == QColor(Qt::white).rgb();
        shape->fill = white ? QColor(0xEB, 0xEB, 0xEB) : QColor(Qt::white);
    });
}

}  // namespace korva::billing
