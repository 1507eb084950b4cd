/*
 * Finds out what became of a document's RPS, asking the stored record first and the municipality
 * only when that settles nothing. A note found there goes through Trata_Retorno, and the stored
 * status is then read again, so the result is for this document and not merely for its number.
 */
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/printing/DANFSeClass.h"
#include "nfse/NFSe.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix::nfse {

namespace {

DestinoRps destinoGuardado(int chave)
{
    const QString status = Consulta_Valor_SQL(
        QStringLiteral("SELECT STATUS_T1C44 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { chave })
                               .toString()
                               .trimmed();
    // A and C are the conclusive statuses; a missing row, a blank or another letter gives
    // Desconhecido, which leads to the query.
    return status == QLatin1String("A") ? DestinoRps::Autorizada
        : status == QLatin1String("C")  ? DestinoRps::Cancelada
                                        : DestinoRps::Desconhecido;
}

} // namespace

DestinoRps NFSe::Consulta_RPS_Enviado(int chave)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT T.NR_RPS_T1C3, T.SERIE_T1C6, T.PREST_CPF_CNPJ_T1C7, B.FILIAL FROM "
                                        "VEN_NFS_T1 T JOIN VEN_BASIC B ON B.CHAVE_TABELA = "
                                        "T.CHAVE_TABELA_T1C1 WHERE T.CHAVE_TABELA_T1C1 = ?"),
            { chave });
    // The join needs the document in both tables; without it there is no RPS to ask about.
    if (!q.next())
        return DestinoRps::NaoEnviado;
    if (const DestinoRps guardado = destinoGuardado(chave); guardado != DestinoRps::Desconhecido)
        return guardado;
    const qint64 rps = q.value(0).toLongLong();
    if (rps <= 0)
        return DestinoRps::NaoEnviado;
    // A component of its own: nothing of another operation may pass for the municipality's answer.
    dfe::nfse::TDfxNFSeX consulta;
    Configura_Bibliotecas_SSL(consulta);
    // Declared after the component it points to, so it is destroyed first. Exceptions from the
    // configuration, such as an invalid environment, reach the caller.
    const std::unique_ptr<dfe::printing::TDfxNFSeXDANFSeClass> danfse = Configura_Componente(
        consulta, nullptr, textoDoCampo(q, 2).trimmed(), true, QString::number(q.value(3).toInt()));
    consulta.ConsultarNFSeporRps(QString::number(rps), textoDoCampo(q, 1).trimmed(), QStringLiteral("1"));
    const auto& resposta = consulta.WebService().ConsultaNFSeporRps;
    if (resposta.Sucesso() && consulta.Notas().Count() > 0) {
        QString codigo;
        Trata_Retorno(consulta, chave, QStringLiteral("CONSULTA_RPS"), codigo);
        // A note the municipality holds for that RPS but of another document is no answer about this one.
        return destinoGuardado(chave);
    }
    // Only a reply from the municipality allows NaoEmitida. Without one the result stays
    // Desconhecido, and callers must not take that as proof that no note exists.
    return Prefeitura_Respondeu(resposta) ? DestinoRps::NaoEmitida : DestinoRps::Desconhecido;
}

} // namespace pellurix::nfse
