#pragma once

#include "reports/turnover/FiltroGiro.h"
#include "shared/data/ValoresSql.h"

#include <QDate>
#include <QList>
#include <QString>

// The conditions every turnover statement shares (status, period, document types, delivery, turn, and for
// the NFS-e kind its period, service text, statuses and order) and the range rules of the codes. Texts come
// from code; every value typed or read travels as a bound parameter.
namespace pellurix {

// A statement written piece by piece with the values of its placeholders, in order.
class ComandoGiro {
public:
    ComandoGiro& operator<<(const QString& trecho);
    ComandoGiro& operator<<(const char* trecho);
    ComandoGiro& operator<<(const Condicao& condicao);
    const QString& sql() const { return m_sql; }
    const QVariantList& valores() const { return m_valores; }

private:
    QString m_sql;
    QVariantList m_valores;
};

struct ClausulasGiro {
    Condicao status;
    Condicao periodo;
    Condicao tipoDoc;
    Condicao andamento;
    Condicao turno;
    // Kind NFSE: period on the chosen NFS-e date, service text, statuses; then its ORDER BY.
    Condicao nfse;
    QString ordemNFSe;
};

// The shared conditions for the period [primeiro, ultimo]. Conditions on VB (VEN_BASIC); the NFS-e type
// looks its record up by key, so any statement over VB can take it.
ClausulasGiro DadosDoFiltro(
    const FiltroGiroDeVendas& filtro, TipoGiro tipo, const QDate& primeiro, const QDate& ultimo);

// How a code column compares: a text column takes the code as typed, an integer column its number.
enum class ChaveGiro { Texto, Inteiro };

// " And (coluna Between ? and ?)" when both bounds are non-blank; nothing otherwise. An integer column
// refuses a code that is not a number (Erro with the code).
Condicao faixaGiro(const QString& coluna, const QString& primeiro, const QString& ultimo, ChaveGiro chave);
// The seller range: each bound becomes the registered seller's code, 0 for an unknown one.
Condicao faixaVendedorGiro(const QString& coluna, const QString& primeiro, const QString& ultimo);
// As faixaGiro on an integer column, or " And (coluna IN (?, ...))" when the first bound holds a list "1,3".
// Sellers of a range are validated; a list goes as typed.
Condicao faixaOuListaGiro(const QString& coluna, const QString& primeiro, const QString& ultimo, bool vendedor);

// The codes of a list "1, 3,5" (one code gives a list of one). Erro naming the bad code otherwise.
QList<int> codigosDaListaGiro(const QString& lista);
// The number of a typed code; Erro naming it when it is not one.
int codigoInteiroGiro(const QString& codigo);
// The registered seller of the typed code, 0 when there is none.
int vendedorValidadoGiro(const QString& codigo);

} // namespace pellurix
