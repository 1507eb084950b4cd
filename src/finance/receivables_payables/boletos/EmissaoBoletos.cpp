/*
 * Builds the rows of the slip list, completes them for a bank and records the slips once printed.
 * Boleto_Do_Receber reads a receivable, Aplica_Outras_Despesas sets its value, Calcula_Juros_Dia
 * its interest, Prepara_Linhas_Boleto its bank codes, and Grava_Nosso_Numero_Impresso writes
 * number and bearer back to DUP_REC. The rows are shared and changed in place, so order counts:
 * interest and codes come from valorDoc as it stands and must be worked out again when the value
 * changes. The other functions look up stored settings, instruction texts and earlier remittance
 * files.
 */
#include "finance/receivables_payables/boletos/EmissaoBoletos.h"

#include "finance/receivables_payables/boletos/ExecucaoRemessa.h"
#include "finance/receivables_payables/boletos/InstrucoesBoleto.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace pellurix {

bool Grava_Nosso_Numero_Impresso(const QList<LinhaBoleto>& linhas, const QString& banco)
{
    QStringList excluidos;
    try {
        // Another workstation settling, editing or deleting one of the receivables meanwhile wins: the unit runs
        // again on what it left.
        Repete_Se_Conflito([&] {
            // The block may run more than once; without this a document found deleted in two
            // attempts would be named twice in the message.
            excluidos.clear();
            UnidadeDeTrabalho unidade;
            for (const LinhaBoleto& l : linhas) {
                // By the receivable's key, taken first: a document number may repeat across receivables, and one
                // deleted since the slips were shown gets nothing.
                {
                    // The inner block ends the use of the transaction before AlteraRegistro is
                    // given the same unit. The row lock outlives the block: it lasts until the
                    // unit ends, so the receivable cannot be deleted between this test and the two
                    // writes.
                    const TransacaoEmUso emUso(unidade);
                    if (!Executa_Select(
                            QStringLiteral("SELECT 1 FROM DUP_REC WHERE ORDEM = ? WITH LOCK"), { l.boleto.ordem })
                             .next()) {
                        excluidos << l.boleto.numDoc.trimmed();
                        continue;
                    }
                }
                const Condicao onde(QStringLiteral(" where ORDEM = ?"), { l.boleto.ordem });
                AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("NOSSO_NUMERO"),
                    Nosso_Numero_Impresso(l.boleto.codigos), onde, unidade);
                AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("CODIGO_PORTADOR"), banco, onde, unidade);
            }
            // One commit serves the whole list: a failure on the last slip also takes back the
            // numbers written for the earlier ones.
            unidade.commit();
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVANDO NOSSO_NUMERO"), MsgErro);
        return false;
    }
    // Reached only after the commit, so false here does not mean that nothing was written: with
    // three slips and one deleted, the other two are recorded and the text says so.
    if (!excluidos.isEmpty()) {
        QString texto = excluidos.size() == 1
            ? QStringLiteral(
                "Outra estação excluiu o documento %1 depois que os boletos foram mostrados: o boleto dele "
                "não vale e nada foi gravado para ele.")
            : QStringLiteral("Outra estação excluiu os documentos %1 depois que os boletos foram mostrados: os boletos "
                             "deles não valem e nada foi gravado para eles.");
        texto = texto.arg(excluidos.join(QStringLiteral(", ")));
        if (excluidos.size() < linhas.size())
            texto += QStringLiteral("|O nosso número dos demais boletos foi gravado.");
        ExibeMsg(texto, QStringLiteral("BOLETO DE DOCUMENTO EXCLUÍDO"), MsgAviso);
        return false;
    }
    ExibeMsg(QStringLiteral("Gravado campo NOSSO_NUMERO com sucesso na tabela de duplicadas a receber DUP_REC!"),
        QStringLiteral("Nosso_Numero"), MsgInformacao);
    return true;
}

Decimal Prepara_Linhas_Boleto(const QString& banco, QList<LinhaBoleto>& linhas)
{
    // The chooser's text is accepted as well as the bare code: "237 - Banco Bradesco" is cut to
    // "237".
    const QString codigo = Banco_Boleto_Valido(banco.left(3));
    const ConfiguracaoBoleto config = Le_Configuracao_Boleto(codigo);
    const BancoBoleto dados = Seleciona_Banco_Boleto(codigo);
    QList<BoletoRemessa> boletos;
    for (const LinhaBoleto& l : std::as_const(linhas))
        boletos << l.boleto;
    // Works on a copy of the slips built in row order, which is why the codes can be taken back by
    // index. The order also matters to the codes themselves, since each slip's position in the
    // list goes into their preparation.
    Prepara_Boletos(config, boletos);
    Decimal total;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        LinhaBoleto& l = linhas[i];
        l.boleto.codigos = boletos.at(i).codigos;
        l.codigoBanco = codigo;
        l.carteira = Carteira_Do_Banco(config);
        l.aceite = Aceite_Remessa(config);
        l.usoBanco = dados.usoBanco;
        l.especieDC = dados.especieDocumento;
        total += l.boleto.valorDoc;
    }
    return total;
}

void Calcula_Juros_Dia(QList<LinhaBoleto>& linhas, const Decimal& percentual)
{
    // The result is rounded half up to 6 decimals, not to cents: 0.2 percent of 150.00 gives
    // 0.300000 a day.
    for (LinhaBoleto& l : linhas)
        l.boleto.jurosPorDia = percentual.isZero()
            ? Decimal()
            : (percentual * l.boleto.valorDoc).dividido(Decimal(100), 6, Arredondamento::MeioParaCima);
}

void Aplica_Outras_Despesas(QList<LinhaBoleto>& linhas, const Decimal& outrasDespesas)
{
    for (LinhaBoleto& l : linhas) {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT VALOR, FATURADO FROM DUP_REC WHERE ORDEM = ?"), { l.boleto.ordem });
        // A receivable that is gone leaves its row with the value it had.
        if (!q.next())
            continue;
        // A billed receivable got the expenses of its remittance into VALOR already: the slip asks for what it
        // holds, as the run will not raise it again.
        const bool faturado = q.value(1).toString().trimmed() == QLatin1String("S");
        // The sum starts from the stored VALOR, not from the row, so calling this again with other
        // expenses does not pile them up: VALOR 100 with 5 gives 105, and then with 8 gives 108.
        l.boleto.valorDoc = q.value(0).value<Decimal>() + (faturado ? Decimal() : outrasDespesas);
    }
}

ValoresPropostosBoleto Valores_Propostos_Boleto(const QString& banco)
{
    // Takes the bare code, not the chooser's text: whatever is not Banco do Brasil's or Bradesco's
    // code reads Safra's keys.
    const QString prefixo = banco == kBancoBrasil ? QStringLiteral("Financeiro-001-")
        : banco == kBradesco                      ? QStringLiteral("Financeiro-")
                                                  : QStringLiteral("Financeiro-422-");
    const auto num = [&](const char* chave) {
        return Le_Config_Silencioso(QStringLiteral("NUM"), prefixo + QLatin1String(chave), false).trimmed();
    };
    return { num("PercJurosDiaAtraso"), num("OutrasDespesas") };
}

QStringList Instrucoes_Padrao_Banco(const QString& banco)
{
    const QString chave = banco == kBancoBrasil ? QStringLiteral("Financeiro-001-Tab_Instrucoes")
        : banco == kBradesco                    ? QStringLiteral("Financeiro-Tab_Instrucoes")
                                                : QStringLiteral("Financeiro-422-Tab_Instrucoes");
    const QString codigos = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false);
    if (codigos.trimmed().isEmpty())
        return {};
    const QList<InstrucaoBoleto> registradas = Le_Instrucoes_Boleta();
    QStringList textos;
    for (const QString& codigo : codigos.split(u'|', Qt::SkipEmptyParts)) {
        bool ok = false;
        // Codes are compared as numbers, so "007" finds instruction 7. A code that is not a number
        // leaves ok false and matches nothing, yet its empty text is still added, which keeps the
        // later texts in their places.
        const int n = codigo.trimmed().toInt(&ok);
        QString descricao;
        for (const InstrucaoBoleto& i : registradas) {
            if (ok && i.codigo == n) {
                descricao = i.descricao;
                break;
            }
        }
        textos << descricao;
    }
    return textos;
}

std::optional<BoletoRemessa> Boleto_Do_Receber(qint64 ordem, const QString& banco)
{
    // The LEFT JOIN keeps a receivable whose client is not registered; its name and address then
    // come out empty. The bank's codes are not filled here: that is left to Prepara_Linhas_Boleto.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT D.ORDEM, D.CODIGO_CLIENTE, C.NOME, D.NUMERO_DUPLIC, D.DATA_EMISSAO, D.DATA_VENCIMENTO, "
                       "D.VALOR, C.ENDERECO, C.BAIRRO FROM DUP_REC D "
                       "LEFT JOIN CLIENTES C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE WHERE D.ORDEM = ?"),
        { ordem });
    if (!q.next())
        return std::nullopt;
    BoletoRemessa b;
    b.ordem = q.value(0).toLongLong();
    b.codigoCliente = q.value(1).toInt();
    b.nomeCliente = q.value(2).toString().trimmed();
    b.numDoc = q.value(3).toString().trimmed();
    b.dataEmissao = q.value(4).toDate();
    b.vencimento = q.value(5).toDate();
    b.valorDoc = q.value(6).value<Decimal>();
    b.endereco = q.value(7).toString().trimmed();
    if (banco.left(3) == kBancoBrasil || banco.left(3) == kBradesco)
        b.endereco += QLatin1Char(' ') + q.value(8).toString().trimmed();
    return b;
}

bool Verifica_Remessa_Gerada(const QString& banco, qint64 ordem, int dias)
{
    if (banco != kBradesco)
        return true;
    const QString extensao
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Financeiro-SimularTeste_Remessa"), false)
                .trimmed()
            == QLatin1String("S")
        ? QStringLiteral("TST")
        : QStringLiteral("REM");
    const QDir pasta(plataforma::caminhoLocal(Pasta_Remessa(kBradesco)));
    const QByteArray procurado = Ajusta_Numero(QString::number(ordem), 11).toLatin1();
    // The limit day itself counts: with dias 10 on the 20th, a file dated the 10th is still recent
    // and one of the 9th is not.
    const QDate limite = plataforma::hoje().addDays(-dias);
    for (const QString& nome : pasta.entryList({ QStringLiteral("CB*.") + extensao }, QDir::Files, QDir::Name)) {
        QFile arquivo(pasta.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        // Starts false for each file and is set by the header line, so transactions count only
        // after a header with a valid, recent date. A file that cannot be opened is passed over
        // and the search goes on.
        bool recente = false;
        while (!arquivo.atEnd()) {
            const QByteArray linha = arquivo.readLine();
            if (linha.startsWith('0')) {
                // ddmmyy of the header, in this century.
                const QDate data = QDate::fromString(QString::fromLatin1(linha.mid(94, 6)), QStringLiteral("ddMMyy"));
                // Qt reads a two-digit year as 19yy, so "24" arrives as 1924 and the hundred years
                // make it 2024.
                recente = data.isValid() && data.addYears(100) >= limite;
            } else if (recente && linha.startsWith('1') && linha.mid(70, 11) == procurado) {
                return true;
            }
        }
    }
    return false;
}

QStringList Portadores_Boleto()
{
    // The first three characters must stay the code: Prepara_Linhas_Boleto and Boleto_Do_Receber
    // cut the text there.
    return { QStringLiteral("001 - Banco do Brasil"), QStringLiteral("237 - Banco Bradesco"),
        QStringLiteral("422 - Banco Safra") };
}

} // namespace pellurix
