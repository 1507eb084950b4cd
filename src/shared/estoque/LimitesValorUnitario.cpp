/*
 * Works out, for each of three document types, the unit value above which an item counts as high.
 * Each threshold is the larger of one configured base and the highest value already authorised in
 * VALOR_UNITARIO_AUTORIZADO for the branch and type. Registra_Valor_Autorizado adds rows to that
 * table; Carrega_Limites_Valor_Unitario reads them into the session's LimitesValorUnitario. A
 * newly recorded value therefore changes the thresholds in use only at the next load.
 */
#include "shared/estoque/LimitesValorUnitario.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {
const QString kChaveBase = QStringLiteral("Geral-ValorUnitarioDeAlerta");
const QString kBasePadrao = QStringLiteral("500,00");

// The highest unit value the branch had authorised for the type; 0 when there is none.
Decimal maiorAutorizado(const char* tipoDoc)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT MAX(VALOR_AUTORIZADO) FROM VALOR_UNITARIO_AUTORIZADO WHERE "
                                                "FILIAL = ? AND TIPO_DOC = ?"),
        { sessao().iCodigoFilial, QLatin1String(tipoDoc) });
    // MAX over no rows still returns one row holding null, so the null test is what turns "nothing
    // authorised yet" into 0.
    return q.next() && !q.isNull(0) ? decimalDoCampo(q, 0) : Decimal();
}
} // namespace

LimitesValorUnitario& limitesValorUnitario()
{
    return estadoDaSessao<LimitesValorUnitario>();
}

Decimal Valor_Base_Alerta(const QString& texto)
{
    QString numero = texto.trimmed();
    // The points must go before the comma becomes one: "1.234,56" turns into "1234,56" and then
    // "1234.56".
    numero.remove(QLatin1Char('.'));
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(numero).value_or(Decimal());
}

void Carrega_Limites_Valor_Unitario()
{
    Decimal base = Valor_Base_Alerta(Le_Config_Silencioso(QStringLiteral("TXT"), kChaveBase, false));
    // Blank, unreadable and an explicit zero all end here, so a configured 0 cannot switch the
    // base off.
    if (base.isZero()) {
        ConfigGrava_Filial(kChaveBase, kBasePadrao, QStringLiteral("N"), QString::number(sessao().iCodigoFilial));
        base = Valor_Base_Alerta(kBasePadrao);
    }
    LimitesValorUnitario& l = limitesValorUnitario();
    l.rValorUnitarioAlertaNFCe = std::max(base, maiorAutorizado("NFC"));
    l.rValorUnitarioAlertaNFe = std::max(base, maiorAutorizado("NF"));
    l.rValorUnitarioAlertaNFSe = std::max(base, maiorAutorizado("NFS"));
}

// The comparison is strict: with 800 kept, a note whose items cost 650 and 900 adds 900, and a
// later note at 900 adds nothing. A note without a value (no items) yields null, which fails the
// comparison, so no row is added.
void Registra_Valor_Autorizado(TDescTransacao& transacao, qint64 chaveTabela)
{
    // Only a value above every one kept adds a row: two notes authorised at once on two workstations both add
    // theirs, and neither waits for the other.
    RodaSqlGenerico(
        QStringLiteral(
            "INSERT INTO VALOR_UNITARIO_AUTORIZADO (CHAVE, CHAVE_TABELA, FILIAL, TIPO_DOC, VALOR_AUTORIZADO) SELECT "
            "NEXT VALUE FOR GEN_VALOR_UNITARIO_AUTORIZADO, N.CHAVE_TABELA, N.FILIAL, N.TIPO_DOC, N.VALOR FROM (SELECT "
            "VB.CHAVE_TABELA, VB.FILIAL, VB.TIPO_DOC, CASE WHEN VB.TIPO_DOC = 'NFS' THEN (SELECT S.SERV_VALOR_T1C9 FROM "
            "VEN_NFS_T1 S WHERE S.CHAVE_TABELA_T1C1 = VB.CHAVE_TABELA) ELSE (SELECT MAX(VI.VALOR_UNITARIO) FROM "
            "VEN_ITENS VI WHERE VI.CHAVE_TABELA = VB.CHAVE_TABELA) END AS VALOR FROM VEN_BASIC VB WHERE "
            "VB.CHAVE_TABELA = ?) N WHERE N.VALOR > COALESCE((SELECT MAX(A.VALOR_AUTORIZADO) FROM "
            "VALOR_UNITARIO_AUTORIZADO A WHERE A.FILIAL = N.FILIAL AND A.TIPO_DOC = N.TIPO_DOC), 0)"),
        transacao, { chaveTabela });
}

} // namespace pellurix
