/*
 * Brings the stored ICMS rates up to their 2024 values for a company in GO or DF. The configured
 * state and today's date decide whether anything is due, and a marker kept per state in the
 * configuration stops a second run. The work then goes from the rates table to the products and
 * the approximate-tax setting of each branch of that state, every statement in a transaction of
 * its own. The marker is written last.
 */
#include "platform/Relogio.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDate>

namespace pellurix {

namespace {

// The rate goes into the SQL text itself and is not bound, so it must keep a dot as its decimal
// separator.
struct MudancaEstado {
    const char* uf;
    const char* aliquota;
};
// The internal rates that changed in 2024.
constexpr MudancaEstado kAliquotas2024[]
    = { { "DF", "20.0" }, { "GO", "19.0" }, { "BA", "20.5" }, { "CE", "20.0" }, { "MA", "22.0" }, { "PB", "20.0" },
          { "PE", "20.5" }, { "PR", "19.5" }, { "RJ", "20.0" }, { "RO", "19.5" }, { "TO", "20.0" } };

// One statement in a transaction of its own: a failure is told and the next statement still runs.
void executarIsolado(const QString& sql, const QVariantList& valores)
{
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Atualiza_Aliquotas_ICMS_2024"));
        Executa_SQL_Comando(sql, unidade, valores);
        // Commits inside the try, so that an error at the commit is told in the same way as one in
        // the statement.
        unidade.commit();
    } catch (const std::exception& erro) {
        ExibeMsg(QStringLiteral("Erro ao executar SQL! 27062016220416 \r\n") + textoDoErro(erro),
            QStringLiteral("Erro SQL"), MsgErro);
    }
}

} // namespace

bool Atualiza_Aliquotas_ICMS_2024()
{
    const QString uf = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Empresa-UF"), false).trimmed();
    const QDate hoje = plataforma::hoje();
    // Each state has its own first day: GO gets false on 31/03/2024 and goes on from 01/04/2024. A
    // state other than these two is turned away here on any date.
    const bool vigente = (uf == QLatin1String("GO") && hoje >= QDate(2024, 4, 1))
        || (uf == QLatin1String("DF") && hoje >= QDate(2024, 1, 21));
    if (!vigente)
        return false;
    // The state is part of the marker, as in Manut_Aliq_ICMS_2024_GO, so a company moved from GO
    // to DF still gets the DF run.
    const QString marca = QStringLiteral("Manut_Aliq_ICMS_2024_") + uf;
    if (Le_Config_Silencioso(QStringLiteral("TXT"), marca, false).trimmed() == QLatin1String("S"))
        return true;
    try {
        // All eleven states are updated, whichever state the company is in. Origin equal to
        // destination picks the row of the state's internal rate, hence the same code bound twice.
        for (const MudancaEstado& m : kAliquotas2024)
            executarIsolado(QStringLiteral("UPDATE ALIQ_ICMS_INTERESTADUAIS A SET A.ALIQ_INTERESTADUAL = %1 "
                                           "WHERE A.UF_ORIGEM = ? AND A.UF_DESTINO = ? ")
                                .arg(QString::fromLatin1(m.aliquota)),
                { QString::fromLatin1(m.uf), QString::fromLatin1(m.uf) });
        const bool df = uf == QLatin1String("DF");
        const QString aliquota = df ? QStringLiteral("20") : QStringLiteral("19");
        // The same rate in two spellings: a plain number for the SQL of the products, and text
        // with a decimal comma for the value kept in CONFIG.
        const QString texto = df ? QStringLiteral("20,00") : QStringLiteral("19,00");
        QSqlQuery filiais
            = Executa_Select(QStringLiteral("SELECT C.FILIAL FROM CONFIG C "
                                            " WHERE UPPER(C.SECAO_CAMPO) = 'EMPRESA-UF'   AND C.CONTEUDO = ?"),
                { uf });
        // The branch codes are read to the end first, because the loop below updates CONFIG, the
        // table this query reads.
        QVariantList codigos;
        while (filiais.next())
            codigos << filiais.value(0);
        for (const QVariant& filial : codigos) {
            executarIsolado(
                QStringLiteral(" UPDATE PRODUTOS_TRIB PT  SET PT.ALIQ_ICMS_INTERNA = %1  WHERE PT.CODIGO_FILIAL = ?")
                    .arg(aliquota),
                { filial });
            // A rate is replaced where one above zero is in use: in GO "17,00" is read as 17.00
            // and becomes "19,00", while an empty value or "0,00" stays as it is.
            executarIsolado(QStringLiteral(" UPDATE CONFIG  SET CONTEUDO = CASE WHEN (CONTEUDO <> '') AND "
                                           "(CAST(REPLACE(CONTEUDO,',','.') AS NUMERIC(15,2)) > 0) THEN ? "
                                           "ELSE CONTEUDO END  WHERE UPPER(SECAO_CAMPO) = "
                                           "'GERAL-ALIQ_APROX_TRIB_ESTADUAIS' AND FILIAL = ?"),
                { texto, filial });
        }
        // An error raised while the branches are read skips this line, so the next call tries
        // again.
        ConfigGrava(marca, QStringLiteral("S"), QStringLiteral("N"));
        return true;
    } catch (const std::exception& erro) {
        ExibeMsg(QStringLiteral("Ocorreu um erro ao atualizar as alíquotas de ICMS para 2024.||Contate o suporte e "
                                "mostre essa mensagem.||MSG-20240115140133|Hoje entra em vigor as novas alíquotas "
                                "de ICMS para alguns estados.|Ocorreu o seguinte erro ao tentar rodar o script:|")
                + textoDoErro(erro),
            QStringLiteral("Erro ao atualizar alíquotas"), MsgErro);
        return false;
    }
}

} // namespace pellurix
