/*
 * Splits one receivable into instalments in two stages. The first reads and asks: the typed
 * fields, the user's right, the receivable's state, the client, the total and the new numbers are
 * checked, and a refusal ends the run before the unit of work opens. The second deletes the
 * receivable, inserts the instalments and adds the audit line in that one unit, so they are
 * committed together. The same helpers parse the typed text for the check and for the split, so
 * both read a field alike.
 */
#include "finance/receivables_payables/ParcelamentoDuplicata.h"

#include "finance/receivables_payables/BoletaRegistrada.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/DialogoParcelas.h"
#include "finance/receivables_payables/DuplicataReceber.h"
#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/cadastro/ChaveNova.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {

const QString kTituloGerar = QStringLiteral("ERRO GERAR PARCELAS");

// Hands back the control's name after the box, so a check can refuse in a single return; a name
// that is not empty marks the refusal.
QString falha(const QString& texto, const QString& titulo, const char* campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return QString::fromLatin1(campo);
}

std::optional<Decimal> total(const PedidoParcelamento& p)
{
    return lerNumero(Limpa_Valor_Monetario(p.total));
}

// Empty for text that toInt cannot read whole, such as "abc" or "2,5", and for zero or less, so a
// value that is present is at least 1.
std::optional<int> quantidade(const PedidoParcelamento& p)
{
    bool ok = false;
    const int n = p.quantidade.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional(n) : std::nullopt;
}

// Trimming first matters: with a leading blank, the part before the first blank would be empty. A
// first word that is not a number gives 0, which is left to the client lookup to judge.
qint64 cliente(const PedidoParcelamento& p)
{
    return p.cliente.trimmed().section(QLatin1Char(' '), 0, 0).toLongLong();
}

// Two digits are a minimum width, not a limit: base 500 gives 500/01 and 500/100. A base of 10
// characters leaves room for six digits before the cut at 17 drops any.
QString numeroParcela(const QString& base, int k)
{
    return (base + QLatin1Char('/') + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'))).left(17);
}

} // namespace

QString Confere_Parcelamento_Duplicata(const PedidoParcelamento& p)
{
    if (p.cliente.trimmed().isEmpty())
        return falha(QStringLiteral("O nome do cliente deve ser informado.|Tente novamente."),
            QStringLiteral("ERRO NOME DO CLIENTE"), "Edit1");
    if (total(p).value_or(Decimal()).isZero())
        return falha(QStringLiteral("O valor total deve informado.|Tente novamente."), QStringLiteral("ERRO VALOR TOTAL"),
            "Edit2");
    if (p.quantidade.trimmed().isEmpty())
        return falha(QStringLiteral("A quantidade de parcelas deve ser informado.|Tente novamente."),
            QStringLiteral("ERRO QUANT. PARCELAS"), "Edit3");
    if (!quantidade(p))
        return falha(QStringLiteral("A quantidade de parcelas foi digitada incorretamente.|Tente novamente."),
            QStringLiteral("ERRO QUANT. PARCELAS"), "Edit3");
    // A field holding only slashes and blanks is reduced to nothing here and skips Valida_Data;
    // lerData below then decides.
    QString digitos = p.primeiroVencimento;
    digitos.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    if (!digitos.isEmpty() && !Valida_Data(p.primeiroVencimento, false))
        return falha(QStringLiteral("A data de vencimento da primeira parcela deve ser informado.|Tente novamente."),
            QStringLiteral("ERRO DATA VENCIMENTO"), "Edit4");
    if (!lerData(p.primeiroVencimento))
        return falha(QStringLiteral("A data de vencimento da primeira parcela |digitada incorretamente. Tente novamente."),
            QStringLiteral("ERRO DATA VENCIMENTO"), "Edit4");
    if (p.base.trimmed().isEmpty())
        return falha(QStringLiteral("O número base da parcela deve ser informado.|Tente novamente."),
            QStringLiteral("ERRO NR. BASE DA PARCELA"), "C_NroBase");
    return {};
}

bool Parcela_Duplicata_Receber(qint64 ordem, const PedidoParcelamento& p)
{
    // Needed even if the dialog has already run it: total, quantidade and lerData are dereferenced
    // below without a test, and passing this check is what ensures they hold a value.
    if (!Confere_Parcelamento_Duplicata(p).isEmpty())
        return false;
    const std::optional<DuplicataReceber> origem = Le_Duplicata_Receber(ordem);
    if (!origem)
        return false;
    if (!Verifica_Acesso(QStringLiteral("DPR_EDIT"), true))
        return false;
    // What the split replaces must still be open and free of an order.
    if (origem->situacao.startsWith(QLatin1Char('Q'))) {
        ExibeMsg(QStringLiteral("Duplicata baixada não pode ser parcelada."), kTituloGerar, MsgErro);
        return false;
    }
    const QString pedido = Pedido_Vinculado_Duplicata(origem->chaveVenda);
    if (!pedido.isEmpty()) {
        ExibeMsg(QStringLiteral("Duplicata não pode ser parcelada. |Devido ao vínculo com pedido Nr.:") + pedido
                + QStringLiteral(" ."),
            kTituloGerar, MsgErro);
        return false;
    }
    if (const QString recusa = Recusa_Saldo_De_Baixa(
            *origem, QStringLiteral("Duplicata não pode ser parcelada. "), QStringLiteral("parcelá-lo"));
        !recusa.isEmpty()) {
        ExibeMsg(recusa, kTituloGerar, MsgErro);
        return false;
    }
    const qint64 codigoCliente = cliente(p);
    const QString nome = Consulta_Valor_SQL(
        QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { codigoCliente })
                             .toString()
                             .trimmed();
    // Existence needs its own query, because an empty name can mean a missing client or one whose
    // NOME is blank.
    if (!Executa_Select(QStringLiteral("SELECT 1 FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { codigoCliente }).next()) {
        ExibeMsg(QStringLiteral("O código do cliente não foi encontrado."), QStringLiteral("ERRO NOME DO CLIENTE"),
            MsgErro);
        return false;
    }
    // Rounded half up to the cent before comparing, so 100,004 counts as 100,00 and 100,005 as
    // 100,01.
    const Decimal valorTotal = total(p)->arredondado(2, Arredondamento::MeioParaCima);
    // The instalments replace the receivable: they owe what it owes, and the same client owes them.
    if (valorTotal != origem->valor) {
        ExibeMsg(QStringLiteral("O valor total das parcelas (") + formatarComMascara(valorTotal, QStringLiteral(",0.00"))
                + QStringLiteral(") é diferente do valor do documento ") + origem->numero.trimmed() + QStringLiteral(" (")
                + formatarComMascara(origem->valor, QStringLiteral(",0.00"))
                + QStringLiteral(").|As parcelas substituem o documento: o total delas é o valor dele."),
            QStringLiteral("ERRO VALOR TOTAL"), MsgErro);
        return false;
    }
    // Past this test the typed code equals the receivable's own, so the name read above and the
    // code inserted below are those of its client.
    if (codigoCliente != origem->cliente) {
        const auto nomeDo = [](qint64 codigo) {
            return QStringLiteral("%1 - ").arg(codigo, 4, 10, QLatin1Char('0'))
                + Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { codigo })
                      .toString()
                      .trimmed();
        };
        ExibeMsg(QStringLiteral("O cliente das parcelas (") + nomeDo(codigoCliente)
                + QStringLiteral(") é diferente do cliente do documento ") + origem->numero.trimmed()
                + QStringLiteral(" (") + nomeDo(origem->cliente)
                + QStringLiteral(").|As parcelas substituem o documento: quem as deve é o cliente dele."),
            QStringLiteral("ERRO NOME DO CLIENTE"), MsgErro);
        return false;
    }
    const int n = *quantidade(p);
    // parcela is the single figure shown in the question, while the inserts take each instalment's
    // own value from parcelas, since an uneven split leaves some a cent apart.
    const ValorParcelas valores = Calcula_Valor_Parcelas(valorTotal, Decimal(), n, 2);
    if (!valores.valida) {
        ExibeMsg(QStringLiteral("Valor das parcelas inválido.|Verifique o valor total e a quantidade de parcelas."),
            kTituloGerar, MsgErro);
        return false;
    }
    const QString base = p.base.trimmed();
    for (int k = 1; k <= n; ++k) {
        const QString numero = numeroParcela(base, k);
        // The receivable being split is left out because it is deleted before the inserts:
        // splitting 500/01 with base 500 may reuse that number. Running the whole loop first means
        // a clash at the last instalment is found before the first is written.
        if (Executa_Select(QStringLiteral("SELECT 1 FROM DUP_REC WHERE NUMERO_DUPLIC = ? AND ORDEM <> ?"),
                { numero, ordem })
                .next()) {
            ExibeMsg(QStringLiteral("Documento nr: ") + numero
                    + QStringLiteral(" já foi lançado!|Não é possível gerar parcela com esse número de documento "
                                     "citato acima.|A Transação será cancelada"),
                kTituloGerar, MsgErro);
            return false;
        }
    }
    // This confirmation and the question below are answered before the unit of work opens, so it
    // is not held open while the user decides.
    if (!Confirma_Mudanca_Boleta_Registrada({ ordem }, MudancaBoleta::Parcelar))
        return false;
    const QDate primeiro = *lerData(p.primeiroVencimento);
    if (ExibeMsg(QStringLiteral("Deseja confirmar o cadastro de ") + QString::number(n)
                + QStringLiteral("|parcelas, no valor de ") + formatarComMascara(valores.parcela, QStringLiteral(",0.00"))
                + QStringLiteral(", vencendo todo dia ") + primeiro.toString(QStringLiteral("dd")) + QStringLiteral("?"),
            QStringLiteral("GERAR PARCELAS"), MsgPergunta)
        != RespSim)
        return false;
    try {
        // Declared inside the try, so it has been destroyed before a handler runs, and none of the
        // boxes below is shown while it is open.
        UnidadeDeTrabalho unidade;
        // The receivable goes first, so an instalment may take its number.
        Exclui_Duplicata_Aberta(*origem, unidade);
        // One form for all the instalments, the lowest code in the table; MIN gives NULL if the
        // table is empty.
        const QVariant forma = Consulta_Valor_SQL(QStringLiteral("SELECT MIN(CODIGO) FROM FORMA_PG_DUPREC"));
        // Matched to the values below by position: a column added or moved here needs the same
        // change there.
        const QStringList colunas { QStringLiteral("ORDEM"), QStringLiteral("CODIGO_CLIENTE"),
            QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("VALOR"), QStringLiteral("DATA_EMISSAO"),
            QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("NR_NF_OU_PEDIDO"), QStringLiteral("FILIAL"),
            QStringLiteral("CODIGO_PORTADOR"), QStringLiteral("SITUACAO"), QStringLiteral("FORMA_PG"),
            QStringLiteral("HISTORICO"), QStringLiteral("IMPRESSO"), QStringLiteral("FATURADO"),
            QStringLiteral("CHAVE_TABELA_VENDA"), QStringLiteral("VALOR_RECEBIDO"), QStringLiteral("ACRESCIMOS"),
            QStringLiteral("DESCONTOS") };
        for (int k = 1; k <= n; ++k) {
            const qint64 nova = Proxima_Chave_Generator(
                QStringLiteral("GEN_DUP_REC_ORDEM"), QStringLiteral("DUP_REC"), QStringLiteral("ORDEM"));
            // Due dates step by 30 days from the first, not by calendar month: 10 January is
            // followed by 9 February, then by 11 March, or 10 March in a leap year. The issue date
            // is today, and CHAVE_TABELA_VENDA is 0, so no sale key is carried over.
            InsereRegisto(QStringLiteral("DUP_REC"), colunas,
                { nova, codigoCliente, numeroParcela(base, k), QVariant::fromValue(valores.parcelas.at(k - 1)),
                    plataforma::hoje(), primeiro.addDays(30 * (k - 1)), origem->nfOuPedido.left(12), origem->filial,
                    QStringLiteral("999"), QStringLiteral("A"), forma, nome.left(40), QStringLiteral("N"),
                    QStringLiteral("N"), 0, 0, 0, 0 },
                unidade);
        }
        // Written through the same unit, so the audit line stands or falls with the split. The
        // number comes from the copy read at the start, as the receivable is already deleted.
        Auditoria_Sistema(QStringLiteral("I"),
            (QStringLiteral("PARCELOU DUPLICATA A RECEBER / ") + origem->numero + QStringLiteral(" EM ")
                + QString::number(n) + QStringLiteral(" PARCELAS - VALOR : ")
                + formatarComMascara(valorTotal, QStringLiteral(",0.00")))
                .left(200),
            unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const DuplicataJaBaixada& erro) {
        ExibeMsg(erro.mensagem(), kTituloGerar, MsgErro);
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR CONTA A RECEBER"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix
