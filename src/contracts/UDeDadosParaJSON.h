#pragma once
// Column mapping of the bank-slip registration service: for each column of
// the receivable-bill data set, the service's JSON field name and value
// type, and the field lists of the issuer, bank-account and agreement
// records. The five lists are built at library load (initialize()) and
// freed at unload (finalize()); nothing in the library reads them.
#include <QList>
#include <QPair>
#include <QString>

namespace korva::contracts {

// JSON value type of a field.
enum class TJSONTipoCampo {
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney
};

const char *tipoCampoName(TJSONTipoCampo tipo);

// One mapping entry.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString &value) { FNomeColunaDataSet = value; }
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString &value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A string list that owns its objects: unsorted, duplicates allowed, items
// in insertion order.
class TMappingList {
public:
    TMappingList() = default;
    ~TMappingList();
    TMappingList(const TMappingList &) = delete;
    TMappingList &operator=(const TMappingList &) = delete;

    void add(const QString &key, TDeDadosParaJSON *object);
    int count() const { return int(m_items.size()); }
    QString key(int index) const { return m_items.at(index).first; }
    TDeDadosParaJSON *object(int index) const { return m_items.at(index).second; }
    // Index of the first item with `key`, or -1.
    int indexOf(const QString &key) const;
    // Frees every object (each slot cleared first) and empties the list.
    void freeObjects();

private:
    QList<QPair<QString, TDeDadosParaJSON *>> m_items;
};

namespace UDeDadosParaJSON {

// Builds the five lists in order: ListaDadosTitulo, ListaTipoImpressao,
// ListaCedente, ListaConta, ListaConvenio. Does nothing when they exist.
void initialize();
// Frees the lists in the same order, each list's objects first.
void finalize();

// The lists; nullptr outside initialize() .. finalize().
TMappingList *ListaDadosTitulo();
TMappingList *ListaTipoImpressao();
TMappingList *ListaCedente();
TMappingList *ListaConta();
TMappingList *ListaConvenio();

}  // namespace UDeDadosParaJSON
}  // namespace korva::contracts
