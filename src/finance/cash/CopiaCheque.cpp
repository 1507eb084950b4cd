/*
 * Saves, opens, cancels and deletes cheque copies: a cheque in CH_IMP together with the payables
 * it pays, held as lines in COPIA_CHQ under the cheque's 12-digit number. Saving runs its checks
 * and questions first, then replaces cheque data and lines in one unit of work. The situation
 * governs what may follow: a used or cancelled cheque cannot be saved again, and deletion demands
 * a cancelled one. Cancelling reopens the payables of the stored lines, so it has to come before
 * the deletion that removes those lines.
 */
#include "finance/cash/CopiaCheque.h"

#include "finance/cash/ChequesImprimir.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// The shared way out of a failed check: tells the reason and names the field, with no number. A
// declined question or a failed write returns an empty field as well, which lets the caller tell
// them apart.
ResultadoCopia recusa(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return { std::nullopt, campo };
}

// Both parts must be missing. A line with a value but no document still enters the sum, and a
// document with value zero is still stored.
bool linhaVazia(const LinhaCopiaCheque& l)
{
    return l.duplicata.trimmed().isEmpty() && l.valor.isZero();
}

QVariant inteiroOuNulo(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Blank or non-numeric text becomes a null of type integer, so the column receives NULL and
    // not a 0 that would look like a real code.
    return ok ? QVariant(n) : QVariant(QMetaType(QMetaType::Int));
}

void falhou(const std::exception& erro, const QString& titulo)
{
    ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
}

// A payable of the cheque's stored lines settled with payment forms: that settlement booked money (the register, the
// bank, customers' cheques) that only its own cancellation gives back, so the cheque's cancellation does not reopen
// it behind the settlement's back. The refusal naming it; empty when none.
QString recusaPorBaixaComFormas(const QString& numero12)
{
    // The payable is matched by document and supplier together, since the number alone does not
    // tell suppliers apart. One row is enough to refuse, hence FIRST 1. Cancela_Copia_Cheque asks
    // this twice: before its question and again inside the unit.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 D.NUMERO_DOC FROM COPIA_CHQ L JOIN DUP_PAG D ON D.NUMERO_DOC = L.NUMERO_DUPLIC "
                       "AND D.CODIGO_FORNECEDOR = L.CODIGO_FORNECEDOR WHERE L.NUMERO_CHEQUE = ? AND D.SITUACAO = 'Q' "
                       "AND EXISTS (SELECT 1 FROM DUP_PAG_TIPO_PGTO F WHERE F.CHAVE_DUP_PAG = D.CHAVE_DUP_PAG)"),
        { numero12 });
    if (!q.next())
        return {};
    return QStringLiteral("A duplicata a pagar ") + textoDoCampo(q, 0)
        + QStringLiteral(" deste cheque foi baixada com formas de pagamento.|Cancele a baixa dela em Contas a Pagar "
                         "antes de cancelar o cheque.");
}

} // namespace

ResultadoCopia Grava_Copia_Cheque(const CopiaCheque& c)
{
    if (ExibeMsg(QStringLiteral("Deseja realmente gravar a copia de cheque"), QStringLiteral("GRAVAR COPIA CHEQUE"),
            MsgPergunta)
        != RespSim)
        return {};
    QList<LinhaCopiaCheque> linhas;
    Decimal soma;
    for (const LinhaCopiaCheque& l : c.linhas) {
        if (linhaVazia(l))
            continue;
        LinhaCopiaCheque arredondada = l;
        // Each line is rounded before it is added, so the sum compared is the sum of what gets
        // stored. Two lines of 10.005 become 10.01 each and make 20.02, where rounding only the
        // sum would give 20.01.
        arredondada.valor = l.valor.arredondado(2, Arredondamento::MeioParaCima);
        soma += arredondada.valor;
        linhas << arredondada;
    }
    const Decimal total = Valor_Texto_Para_Float(c.totalPagar).arredondado(2, Arredondamento::MeioParaCima);
    // Both sides have two decimals by now, so the comparison is exact and one cent of difference
    // refuses the save.
    if (soma != total)
        return recusa(QStringLiteral("Valor total das duplicatas não confere|com o total a pagar."),
            QStringLiteral("ERRO VALOR TOTAL CHEQUE"), QStringLiteral("TOTAL"));
    // Comes after the comparison: without lines the sum is zero, so this message appears only when
    // the total typed is zero too. Otherwise the difference is told first.
    if (linhas.isEmpty())
        return recusa(QStringLiteral("Duplicata deve ser informada.|Digite um número."),
            QStringLiteral("ERRO COPIA CHEQUE"), QStringLiteral("LINHAS"));
    const QString conta = c.conta.trimmed().toUpper();
    const QString tituloConta = QStringLiteral("ERRO NR. CONTA");
    if (conta.isEmpty())
        return recusa(QStringLiteral("O número da conta deve ser preenchido.|Digite um número."), tituloConta,
            QStringLiteral("CONTA"));
    const QString banco
        = Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO_BANCO FROM CTA_BAN WHERE NUMERO_CONTA = ?"), { conta })
              .toString()
              .trimmed();
    // The bank read above is blank both for an unknown account and for one without a bank, so
    // existence needs its own query.
    if (!Executa_Select(QStringLiteral("SELECT 1 FROM CTA_BAN WHERE NUMERO_CONTA = ?"), { conta }).next())
        return recusa(QStringLiteral("O número da conta não foi encontrado."), tituloConta, QStringLiteral("CONTA"));
    const QString tituloNumero = QStringLiteral("ERRO NR. CHEQUE");
    // Tested ahead of the conversion so that a blank field gets its own message and not the one
    // about 12 digits.
    if (c.numero.trimmed().isEmpty())
        return recusa(QStringLiteral("O nr. do cheque deve ser preenchido.|Digite um número."), tituloNumero,
            QStringLiteral("NUMERO"));
    // From here on only the stored form is used, for the look-up, the writes and the messages:
    // "123" becomes "000000000123".
    const std::optional<QString> numero = Numero_Cheque_12(c.numero);
    if (!numero)
        return recusa(QStringLiteral("O nr. do cheque deve ser um número de até 12 dígitos.|Digite um número."),
            tituloNumero, QStringLiteral("NUMERO"));
    const std::optional<ChequeImprimir> gravado = Le_Cheque_Por_Numero(*numero);
    // A number may belong to the cheque being edited but to no other. A new cheque has code 0, so
    // a stored number with any other code is refused.
    if (gravado && gravado->codigo != c.codigo)
        return recusa(QLatin1Char('(') + *numero
                + QStringLiteral(")||O número do cheque foi duplicato,|já existe um cheque com o mesmo número,|e com a "
                                 "mesma conta."),
            tituloNumero, QStringLiteral("NUMERO"));
    // The stored situation decides: the screen may show an old one.
    const QString situacao = gravado ? gravado->situacao : QStringLiteral("D");
    if (situacao == QLatin1String("U"))
        return recusa(QStringLiteral("O cheque já foi emitido.|Impossível emitir novamente."),
            QStringLiteral("ERRO EMITIR CHEQUE"), QStringLiteral("NUMERO"));
    if (situacao == QLatin1String("C"))
        return recusa(QStringLiteral("O cheque foi cancelado.|Impossível emitir."),
            QStringLiteral("ERRO EMITIR CHEQUE"), QStringLiteral("NUMERO"));
    // Only the first letter counts: "manual" gives "M", while blank or other text gives "I". The
    // type then chooses both the access right and the wording of the question.
    const QString tipo
        = c.tipo.trimmed().toUpper().left(1) == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("I");
    const bool impresso = tipo == QLatin1String("I");
    if (!Verifica_Acesso(impresso ? QStringLiteral("CHQIMP_IMP") : QStringLiteral("ECH_MANU"), true))
        return {};
    if (ExibeMsg((impresso ? QStringLiteral("Deseja imprimir o cheque número ")
                           : QStringLiteral("Deseja emitir o cheque número "))
                + *numero + QStringLiteral(" agora?"),
            QStringLiteral("IMPRIMIR CHEQUE"), MsgPergunta)
        != RespSim)
        return {};
    // The date is checked only after the print question, so a bad date is told to a user who has
    // already said yes. Nothing has been written by then.
    const std::optional<QDate> emissao = lerData(c.emissao);
    if (!emissao)
        return recusa(QStringLiteral("A data do cheque deve ser uma data válida."), QStringLiteral("ERRO DATA"),
            QStringLiteral("DATA"));
    const Decimal valor = Valor_Texto_Para_Float(c.valor).arredondado(2, Arredondamento::MeioParaCima);
    const QString nominal = c.nominal.trimmed().toUpper().left(50);
    const QString auditoria = *numero + QStringLiteral(" - CONTA : ") + conta;
    try {
        // Cheque, lines and audit entry belong to this one unit; an exception before the commit
        // leaves the earlier copy as it was.
        UnidadeDeTrabalho unidade;
        if (gravado) {
            const Condicao onde(QStringLiteral(" where NUMERO_CHEQUE = ?"), { *numero });
            // STATUS receives the situation read above: "D" stays "D", and a number from a
            // sequence keeps its empty one. The save itself does not turn the cheque into a used
            // one.
            const QList<std::pair<QString, QVariant>> colunas { { QStringLiteral("EMISSAO"), *emissao },
                { QStringLiteral("NOMINAL"), nominal }, { QStringLiteral("VALOR"), QVariant::fromValue(valor) },
                { QStringLiteral("NUMERO_CONTA"), conta }, { QStringLiteral("STATUS"), situacao },
                { QStringLiteral("TIPO"), tipo }, { QStringLiteral("CODIGO_BANCO"), banco } };
            for (const auto& [coluna, novo] : colunas)
                AlteraRegistro(QStringLiteral("CH_IMP"), coluna, novo, onde, unidade);
            Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU CÓPIA DE CHEQUE / ") + auditoria, unidade);
        } else {
            ChequeImprimir novo;
            novo.conta = conta;
            novo.numero = *numero;
            novo.banco = banco;
            novo.situacao = QStringLiteral("D");
            novo.tipo = tipo;
            novo.emissao = *emissao;
            novo.nominal = nominal;
            novo.valor = valor;
            // The number was free when looked up, but another workstation may have stored it
            // since. The insert then fails on the key and the handler below reports it.
            Insere_Cheque_Imprimir(novo, unidade);
            Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("INCLUIU CÓPIA DE CHEQUE / ") + auditoria, unidade);
        }
        // The stored lines are replaced as a whole, not compared: a line removed on the screen
        // disappears because it is not inserted again. The delete must stay ahead of the loop, or
        // it would take the new lines with it.
        ExcluiRegistro(
            QStringLiteral("COPIA_CHQ"), Condicao(QStringLiteral(" where NUMERO_CHEQUE = ?"), { *numero }), unidade);
        for (const LinhaCopiaCheque& l : linhas) {
            // Keys are drawn in the order of the screen lines, and Le_Copia_Cheque sorts by them,
            // so the copy opens in the order it was typed. Blank lines were dropped earlier and
            // use up no key.
            const qint64 ordem = Proxima_Chave_Generator(
                QStringLiteral("GEN_COPIA_CHQ_ORDEM"), QStringLiteral("COPIA_CHQ"), QStringLiteral("ORDEM"));
            InsereRegisto(QStringLiteral("COPIA_CHQ"),
                { QStringLiteral("NUMERO_CHEQUE"), QStringLiteral("ORDEM"), QStringLiteral("CONTA"),
                    QStringLiteral("NUMERO_CONTA"), QStringLiteral("CODIGO_FORNECEDOR"),
                    QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("VALOR_DUPLIC"), QStringLiteral("DESCRICAO_PGTO") },
                { *numero, ordem, inteiroOuNulo(l.conta), conta, inteiroOuNulo(l.fornecedor),
                    l.duplicata.trimmed().toUpper(), QVariant::fromValue(l.valor),
                    l.historico.trimmed().toUpper().left(50) },
                unidade);
        }
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return {};
    } catch (const std::exception& erro) {
        falhou(erro, QStringLiteral("GRAVAR COPIA CHEQUE"));
        return {};
    }
    ExibeMsg(QStringLiteral("Cheque emitido com sucesso.||Número do cheque: ") + *numero + QStringLiteral("."),
        QStringLiteral("COPIA CHEQUE"), MsgInformacao);
    return { *numero, {} };
}

std::optional<CopiaCheque> Le_Copia_Cheque(qint64 codigo)
{
    const std::optional<ChequeImprimir> ch = Le_Cheque_Imprimir(codigo);
    if (!ch)
        return std::nullopt;
    CopiaCheque c;
    c.codigo = ch->codigo;
    c.situacao = ch->situacao;
    c.conta = ch->conta;
    c.numero = ch->numero;
    // Anything but "I" opens as by hand, including the empty type a cancellation leaves behind.
    // Saving reads a blank type the other way, as printed.
    c.tipo = ch->tipo == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("M");
    // A cheque without a date gives an empty text, which the save would refuse until a date is
    // typed.
    c.emissao = ch->emissao.toString(QStringLiteral("dd/MM/yyyy"));
    c.valor = formatarComMascara(ch->valor, QStringLiteral(",0.00"));
    c.nominal = ch->nominal;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_DUPLIC, CODIGO_FORNECEDOR, CONTA, DESCRICAO_PGTO, "
                                                "VALOR_DUPLIC FROM COPIA_CHQ WHERE NUMERO_CHEQUE = ? ORDER BY ORDEM"),
        { ch->numero });
    Decimal total;
    while (q.next()) {
        // The line is filled by position, so the columns of the query must follow the order of the
        // members of LinhaCopiaCheque. Busca_Duplicata_Copia depends on the same order.
        LinhaCopiaCheque l { textoDoCampo(q, 0), textoDoCampo(q, 1), textoDoCampo(q, 2), textoDoCampo(q, 3),
            decimalDoCampo(q, 4) };
        total += l.valor;
        c.linhas << l;
    }
    // The total to pay is not stored with the cheque: it is rebuilt from the lines, so a copy just
    // opened shows a total that agrees with them.
    c.totalPagar = formatarComMascara(total, QStringLiteral(",0.00"));
    return c;
}

// Judges the situation handed in, which may be an old one; Grava_Copia_Cheque tests the stored one
// again. An empty situation may be edited, like "D".
bool Pode_Editar_Copia(const QString& situacao)
{
    const QString titulo = QStringLiteral("ERRO ALTERAR CHEQUE EMITIDO");
    if (situacao == QLatin1String("U")) {
        ExibeMsg(QStringLiteral("Impossível alterar. O cheque já foi emitido."), titulo, MsgErro);
        return false;
    }
    if (situacao == QLatin1String("C")) {
        ExibeMsg(QStringLiteral("Impossível alterar. O cheque foi cancelado."), titulo, MsgErro);
        return false;
    }
    return true;
}

bool Cancela_Copia_Cheque(const QString& numero12)
{
    const std::optional<ChequeImprimir> ch = Le_Cheque_Por_Numero(numero12);
    const QString titulo = QStringLiteral("ERRO CANCELAR CHEQUE EMITIDO");
    // An unknown number ends without a message.
    if (!ch)
        return false;
    // This check and the next spare the user a pointless question. They hold no lock, so both are
    // made again inside the unit. A used cheque passes, since "U" may be cancelled.
    if (ch->situacao == QLatin1String("C")) {
        ExibeMsg(QStringLiteral("O cheque já foi cancelado. |Impossível cancelar novamente."), titulo, MsgErro);
        return false;
    }
    if (const QString recusa = recusaPorBaixaComFormas(numero12); !recusa.isEmpty()) {
        ExibeMsg(recusa, titulo, MsgErro);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Deseja cancelar o cheque número ") + numero12 + QStringLiteral("?"),
            QStringLiteral("CANCELAR CHEQUE EMITIDO"), MsgPergunta)
        != RespSim)
        return false;
    try {
        // Another workstation writing or deleting the payables it paid meanwhile: the unit runs again on what that one
        // committed, the cheque's row held and read again.
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade;
            {
                // The payables this cheque paid, as saved: lines typed since are not its payments.
                const TransacaoEmUso emUso(unidade);
                // The lock keeps the cheque's row for this unit until it ends, so two workstations
                // cannot both find it uncancelled and go on. It must come before the checks and
                // the reading of the lines, which rely on it.
                QSqlQuery cheque = Executa_Select(
                    QStringLiteral("SELECT STATUS FROM CH_IMP WHERE NUMERO_CHEQUE = ? WITH LOCK"), { numero12 });
                if (!proximaLinha(cheque))
                    throw Erro(QStringLiteral("O cheque foi excluído em outra estação. Nada foi alterado."));
                if (textoDoCampo(cheque, 0).trimmed() == QLatin1String("C"))
                    throw Erro(QStringLiteral("O cheque já foi cancelado. |Impossível cancelar novamente."));
                // Settled meanwhile on another workstation.
                if (const QString recusa = recusaPorBaixaComFormas(numero12); !recusa.isEmpty())
                    throw Erro(recusa);
                QSqlQuery q = Executa_Select(
                    QStringLiteral("SELECT NUMERO_DUPLIC, CODIGO_FORNECEDOR FROM COPIA_CHQ WHERE NUMERO_CHEQUE = ?"),
                    { numero12 });
                // The lines are gathered first and the payables updated afterwards, so the reading
                // is finished before the writes begin.
                QList<std::pair<QString, QVariant>> pagas;
                while (q.next())
                    pagas.append({ textoDoCampo(q, 0), q.value(1) });
                // Document and supplier must both match, or another supplier's payable with the
                // same number would be reopened. A line stored without a supplier reopens nothing,
                // because an SQL comparison with NULL is not true.
                for (const auto& [documento, fornecedor] : pagas)
                    AlteraRegistro(QStringLiteral("DUP_PAG"), QStringLiteral("SITUACAO"), QStringLiteral("A"),
                        Condicao(QStringLiteral(" where NUMERO_DOC = ? and CODIGO_FORNECEDOR = ?"),
                            { documento, fornecedor }),
                        unidade);
            }
            // The cheque stays in the table as cancelled, with type, value and payee cleared,
            // while its number, account and date remain. Its lines are kept too, so the cancelled
            // copy can still be opened with the payables it had.
            const Condicao onde(QStringLiteral(" where NUMERO_CHEQUE = ?"), { numero12 });
            AlteraRegistro(QStringLiteral("CH_IMP"), QStringLiteral("STATUS"), QStringLiteral("C"), onde, unidade);
            AlteraRegistro(QStringLiteral("CH_IMP"), QStringLiteral("TIPO"), QString(), onde, unidade);
            AlteraRegistro(
                QStringLiteral("CH_IMP"), QStringLiteral("VALOR"), QVariant::fromValue(Decimal()), onde, unidade);
            AlteraRegistro(QStringLiteral("CH_IMP"), QStringLiteral("NOMINAL"), QString(), onde, unidade);
            // One commit covers the reopened payables and the cancelled cheque; apart, a payable
            // could be open while its cheque still counted as its payment.
            unidade.commit();
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhou(erro, titulo);
        return false;
    }
    ExibeMsg(QStringLiteral("O cheque foi cancelado com sucesso.||Número do cheque: ") + numero12 + QStringLiteral("."),
        QStringLiteral("CANCELAR CHEQUE EMITIDO"), MsgInformacao);
    return true;
}

bool Exclui_Copia_Cheque(const QString& numero12)
{
    const std::optional<ChequeImprimir> ch = Le_Cheque_Por_Numero(numero12);
    const QString titulo = QStringLiteral("ERRO EXCLUIR COPIA CHEQUE");
    if (!ch)
        return false;
    // The next test would refuse "U" as well; this one exists to give the used cheque its own
    // message.
    if (ch->situacao == QLatin1String("U")) {
        ExibeMsg(QStringLiteral("Impossível excluir. O cheque já foi emitido."), titulo, MsgErro);
        return false;
    }
    // Only "C" gets past this point. That guarantees the cancellation has already dealt with the
    // payables, whose list is lost with the lines deleted below.
    if (ch->situacao != QLatin1String("C")) {
        ExibeMsg(
            QStringLiteral("Para excluir um cheque, é preciso antes|efetuar o seu cancelamento."), titulo, MsgErro);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o o cheque atual?"), QStringLiteral("EXCLUIR COPIA CHEQUE"),
            MsgPergunta)
        != RespSim)
        return false;
    try {
        UnidadeDeTrabalho unidade;
        const Condicao onde(QStringLiteral(" where NUMERO_CHEQUE = ?"), { numero12 });
        // Lines first, then the cheque they belong to, in one unit: a failure in the second delete
        // also keeps the lines.
        ExcluiRegistro(QStringLiteral("COPIA_CHQ"), onde, unidade);
        ExcluiRegistro(QStringLiteral("CH_IMP"), onde, unidade);
        unidade.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhou(erro, titulo);
        return false;
    }
}

std::optional<LinhaCopiaCheque> Busca_Duplicata_Copia(const QString& documento)
{
    // The document is looked up in capitals, the form in which the save stores it in the lines.
    // The join requires a registered supplier, so a payable whose supplier is not in FORNECE is
    // not found.
    QSqlQuery q
        = Executa_Select(QStringLiteral("Select D.NUMERO_DOC, D.CODIGO_FORNECEDOR, D.CONTA_PLANO, F.NOME, D.VALOR "
                                        "From DUP_PAG D, FORNECE F Where D.CODIGO_FORNECEDOR = F.CODIGO AND "
                                        "NUMERO_DOC = ?"),
            { documento.trimmed().toUpper() });
    if (!q.next())
        return std::nullopt;
    // The supplier's name lands in the fourth member, the one saved as DESCRICAO_PGTO, and so
    // serves as the starting description of the line. The payable's full value is proposed as the
    // amount.
    return LinhaCopiaCheque { textoDoCampo(q, 0), textoDoCampo(q, 1), textoDoCampo(q, 2), textoDoCampo(q, 3),
        decimalDoCampo(q, 4) };
}

} // namespace pellurix
