#include "shared/estoque/LimitesValorUnitario.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {
const QString kChaveBase = QStringLiteral("Geral-ValorUnitarioDeAlerta");
const QString kBasePadrao = QStringLiteral("500,00");

// The highest value the statement reads for the branch; 0 when there is none.
Decimal maiorValor(const QString& sql)
{
    QSqlQuery q = Executa_Select(sql, { sessao().iCodigoFilial });
    return q.next() && !q.isNull(0) ? decimalDoCampo(q, 0) : Decimal();
}

Decimal maiorItemAutorizado(const char* tipoDoc)
{
    return maiorValor(QStringLiteral("SELECT CAST(MAX(VI.VALOR_UNITARIO) AS NUMERIC(15,2)) AS VALOR  FROM VEN_BASIC VB "
                                     " LEFT JOIN VEN_ITENS VI ON (VB.CHAVE_TABELA = VI.CHAVE_TABELA)  LEFT JOIN VEN_NF "
                                     "VN ON (VI.CHAVE_TABELA = VN.CHAVE_TABELA)  WHERE VB.TIPO_DOC = '%1'  AND "
                                     "VN.STATUS_NF = '100' AND VB.FILIAL = ?")
                          .arg(QLatin1String(tipoDoc)));
}
} // namespace

LimitesValorUnitario& limitesValorUnitario()
{
    return estadoDaSessao<LimitesValorUnitario>();
}

Decimal Valor_Base_Alerta(const QString& texto)
{
    QString numero = texto.trimmed();
    numero.remove(QLatin1Char('.'));
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(numero).value_or(Decimal());
}

void Carrega_Limites_Valor_Unitario()
{
    Decimal base = Valor_Base_Alerta(Le_Config_Silencioso(QStringLiteral("TXT"), kChaveBase, false));
    if (base.isZero()) {
        ConfigGrava_Filial(kChaveBase, kBasePadrao, QStringLiteral("N"), QString::number(sessao().iCodigoFilial));
        base = Valor_Base_Alerta(kBasePadrao);
    }
    LimitesValorUnitario& l = limitesValorUnitario();
    l.rValorUnitarioAlertaNFCe = std::max(base, maiorItemAutorizado("NFC"));
    l.rValorUnitarioAlertaNFe = std::max(base, maiorItemAutorizado("NF"));
    l.rValorUnitarioAlertaNFSe = std::max(base,
        maiorValor(QStringLiteral("SELECT MAX(VN.SERV_VALOR_T1C9)  FROM VEN_BASIC VB  LEFT JOIN VEN_NFS_T1 VN ON "
                                  "(VB.CHAVE_TABELA = VN.CHAVE_TABELA_T1C1)  WHERE VB.TIPO_DOC = 'NFS'  AND "
                                  "VN.STATUS_T1C44 = 'A' AND VB.FILIAL = ?")));
}

} // namespace pellurix
