/*
 * Loads, checks, saves and deletes a receivable typed in a form, marks the receivables as printed
 * and proposes a number for a new one. A save runs its checks and questions first, outside the
 * transaction, then writes the row and its audit line in one unit that is run again after a
 * conflict. Because the row may change between the two, the update repeats the condition that it
 * is still open. Refusals and errors come back as ordem 0 or false, with the name of the control
 * to focus where one is to blame.
 */
#include "finance/receivables_payables/CadastroDuplicataReceber.h"

#include "finance/receivables_payables/BoletaRegistrada.h"
#include "finance/receivables_payables/DuplicataReceber.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/cadastro/ChaveNova.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/Duplicidade.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// In Qt formats capital MM is the month; lower-case mm would print minutes.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Ends a save that failed while writing: ordem 0 tells the form nothing was saved. campo may be
// empty when no single field is to blame.
GravacaoDuplicata recusaCadastroDuplicataReceber(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return { 0, campo };
}

// Lets a check in confere show its box and return the failing control in one expression; a filled
// optional means refused.
std::optional<QString> falha(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return campo;
}

// Turns a typed amount into cents, half rounding up: "10,005" becomes 10.01. Text that cannot be
// read gives 0, which confere refuses for the receivable's value but which is stored as it is for
// VR_NF. The checks, the comparison with the slip and the writes go through here, so they work on
// the same rounded amount.
Decimal valorDe(const QString& texto)
{
    return lerNumero(Limpa_Valor_Monetario(texto)).value_or(Decimal()).arredondado(2, Arredondamento::MeioParaCima);
}

// A bound parameter cannot stand for a table or column name, so those two go into the SQL text as
// given: pass fixed names, as confere does. The searched value is bound.
bool existe(const QString& tabela, const QString& coluna, const QVariant& valor)
{
    return Executa_Select(
        QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = ?"),
        { valor })
        .next();
}

// The null variant keeps its date type, so the column receives NULL. On a save both dates have
// already passed confere, which refuses one that cannot be read.
QVariant dataOuNulaCadastroDuplicataReceber(const QString& texto)
{
    const std::optional<QDate> data = lerData(texto);
    return data ? QVariant(*data) : QVariant(QMetaType(QMetaType::QDate));
}

QString sn(bool marcado)
{
    return marcado ? QStringLiteral("S") : QStringLiteral("N");
}

// Shared by the check before the save and by the duplicate key error during it, so the user reads
// the same refusal either way.
QString mensagemDuplicado(const QString& numero)
{
    return QStringLiteral("(") + numero
        + QStringLiteral(")||O Número da duplicata foi duplicado, |já existe uma "
                         "duplicata com este número.");
}

// Gravar's checks 1 to 10, in their order: the control of the failing field, after its message.
std::optional<QString> confere(const RegistroDuplicataReceber& r, qint64 ordem)
{
    const QString filial = r.filial.trimmed();
    if (filial.isEmpty())
        return falha(QStringLiteral("O código da filial deve ser preenchido."), QStringLiteral("ERRO CÓD. FILIAL"),
            QStringLiteral("C_CodFilial"));
    // Text that is not a number converts to 0 and is searched as code 0; the client's code below
    // behaves the same way.
    if (!existe(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), filial.toLongLong()))
        return falha(QStringLiteral("O código da filial não foi encontrado."), QStringLiteral("ERRO CÓD. FILIAL"),
            QStringLiteral("C_CodFilial"));
    const QString numero = r.numero.trimmed();
    if (numero.isEmpty())
        return falha(QStringLiteral("O Número do documento deve ser preenchido."), QStringLiteral("ERRO NR. DOCUMENTO"),
            QStringLiteral("C_NrDoc"));
    // modo serves both the duplicate search and the box's title. Grava_Duplicata_Receber builds
    // the same title when the database itself refuses the number.
    const QString modo = ordem > 0 ? QStringLiteral("EDICAO") : QStringLiteral("INSERCAO");
    // This is a first look, outside the transaction: another workstation can still store the
    // number before the write, which is why the save also handles the duplicate key error.
    if (Existe_Duplicata_Receber(modo, numero, QString::number(ordem)))
        return falha(mensagemDuplicado(numero), QStringLiteral("ERRO NA ") + modo, QStringLiteral("C_NrDoc"));
    // An insert alone needs the register of its issue date open; a change to a stored receivable
    // is not tested here. This comes before the test that the issue date can be read, so on an
    // insert a blank date meets the register's check first.
    if (ordem <= 0 && !Verifica_Caixa_Aberto(r.emissao, {}, false, {}))
        return QStringLiteral("C_DtEmissao");
    // Compared after rounding, so "0,004" counts as zero and is refused, as is a negative amount.
    if (valorDe(r.valor) <= Decimal())
        return falha(QStringLiteral("O valor da duplicata deve ser preenchido."), QStringLiteral("ERRO VALOR DUPLIC."),
            QStringLiteral("C_Valor"));
    const QString cliente = r.cliente.trimmed();
    if (cliente.isEmpty())
        return falha(QStringLiteral("O código do cliente deve ser preenchido."), QStringLiteral("ERRO CÓD. CLIENTE"),
            QStringLiteral("C_CodCliente"));
    if (!existe(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), cliente.toLongLong()))
        return falha(QStringLiteral("O código do cliente não foi encontrado."), QStringLiteral("ERRO CÓD. CLIENTE"),
            QStringLiteral("C_CodCliente"));
    // Zero is a valid choice; a negative number means none was chosen.
    if (r.meioPgto < 0)
        return falha(QStringLiteral("O Meio de Pagamento deve ser preenchido."), QStringLiteral("ERRO CÓD. PORTADOR"),
            QStringLiteral("cbMeioPgto"));
    const QString portador = r.portador.trimmed();
    if (portador.isEmpty())
        return falha(QStringLiteral("O código do portador deve ser preenchido."), QStringLiteral("ERRO CÓD. PORTADOR"),
            QStringLiteral("C_CodPort"));
    // The code is bound as text, not converted to a number like the branch and client codes, so
    // its leading zeros are kept.
    if (!existe(QStringLiteral("BANCOS"), QStringLiteral("CODIGO"), portador))
        return falha(QStringLiteral("O código do portador não foi encontrado."), QStringLiteral("ERRO CÓD. PORTADOR"),
            QStringLiteral("C_CodPort"));
    if (!lerData(r.emissao))
        return falha(QStringLiteral("A data de emissão deve ser preenchida."), QStringLiteral("ERRO DATA EMISSÃO"),
            QStringLiteral("C_DtEmissao"));
    if (!lerData(r.vencimento))
        return falha(QStringLiteral("A data de vencimento da duplicata deve ser preenchida."),
            QStringLiteral("ERRO DATA VENCIMENTO"), QStringLiteral("C_Vencimento"));
    return std::nullopt;
}

// Holds the amount as typed, not the rounded one that is stored, and is cut to 200 characters.
QString textoAuditoria(const char* acao, const RegistroDuplicataReceber& r)
{
    return (QString::fromLatin1(acao) + QStringLiteral(" DUPLICATA A RECEBER / ") + r.numero.trimmed()
        + QStringLiteral(" - VALOR : ") + r.valor.trimmed())
        .left(200);
}

// No plan is stored as NULL, which Le_Duplicata_Cadastrada turns back into -1. confere refuses a
// save without a plan.
QVariant meioPgto(const RegistroDuplicataReceber& r)
{
    return r.meioPgto >= 0 ? QVariant(r.meioPgto) : QVariant(QMetaType(QMetaType::Int));
}

// Columns and values pair by position, so a new column needs its value at the same place in the
// second list. The row starts open ("A") and with sale key 0, which Pedido_Vinculado_Duplicata
// reads as not tied to an order. Texts longer than their limits (12, 5 and 40 characters) are cut
// without telling the user.
qint64 inserir(const RegistroDuplicataReceber& r, TDescTransacao& t)
{
    // Firebird generators stand outside transactions: a unit undone or run again does not give its
    // key back, so gaps in ORDEM are normal.
    const qint64 ordem = Proxima_Chave_Generator(
        QStringLiteral("GEN_DUP_REC_ORDEM"), QStringLiteral("DUP_REC"), QStringLiteral("ORDEM"));
    // The lowest form code is the starting form; cancelling a settlement puts this same value
    // back.
    const QVariant forma = Consulta_Valor_SQL(QStringLiteral("SELECT MIN(CODIGO) FROM FORMA_PG_DUPREC"));
    // Received, surcharge and discount start at 0: what cancelling a settlement puts back.
    InsereRegisto(QStringLiteral("DUP_REC"),
        { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("VALOR"),
            QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("NR_NF_OU_PEDIDO"),
            QStringLiteral("PARCELA"), QStringLiteral("HISTORICO"), QStringLiteral("FORMA_PG"),
            QStringLiteral("FILIAL"), QStringLiteral("CODIGO_PORTADOR"), QStringLiteral("IMPRESSO"),
            QStringLiteral("ORDEM"), QStringLiteral("SITUACAO"), QStringLiteral("VR_NF"), QStringLiteral("FATURADO"),
            QStringLiteral("CHAVE_TABELA_VENDA"), QStringLiteral("MEIO_PGTO"), QStringLiteral("VALOR_RECEBIDO"),
            QStringLiteral("ACRESCIMOS"), QStringLiteral("DESCONTOS") },
        { r.cliente.trimmed().toLongLong(), r.numero.trimmed(), QVariant::fromValue(valorDe(r.valor)),
            dataOuNulaCadastroDuplicataReceber(r.emissao), dataOuNulaCadastroDuplicataReceber(r.vencimento),
            r.nfOuPedido.trimmed().left(12), r.parcela.trimmed().left(5), r.historico.trimmed().left(40), forma,
            r.filial.trimmed().toLongLong(), r.portador.trimmed(), sn(r.impresso), ordem, QStringLiteral("A"),
            QVariant::fromValue(valorDe(r.valorNf)), sn(r.faturado), 0, meioPgto(r), 0, 0, 0 },
        t);
    // Written in the row's own transaction, so the audit line is kept or lost together with the
    // receivable.
    Auditoria_Sistema(QStringLiteral("I"), textoAuditoria("INCLUIU", r), t);
    return ordem;
}

// Builds the UPDATE in parts: the assignments and their values must grow in the same order, with
// ordem appended last for the WHERE. An untied receivable gets the longer list.
void alterar(const RegistroDuplicataReceber& r, qint64 ordem, bool vinculada, TDescTransacao& t)
{
    // A receivable tied to an order keeps its amount, client, dates and the rest of what the order made.
    QString sql = QStringLiteral("UPDATE DUP_REC SET NR_NF_OU_PEDIDO = ?, HISTORICO = ?, CODIGO_PORTADOR = ?, "
                                 "IMPRESSO = ?, FATURADO = ?");
    QVariantList valores { r.nfOuPedido.trimmed().left(12), r.historico.trimmed().left(40), r.portador.trimmed(),
        sn(r.impresso), sn(r.faturado) };
    if (!vinculada) {
        sql += QStringLiteral(", CODIGO_CLIENTE = ?, NUMERO_DUPLIC = ?, VALOR = ?, VR_NF = ?, DATA_EMISSAO = ?, "
                              "DATA_VENCIMENTO = ?, PARCELA = ?, MEIO_PGTO = ?");
        valores << r.cliente.trimmed().toLongLong() << r.numero.trimmed() << QVariant::fromValue(valorDe(r.valor))
                << QVariant::fromValue(valorDe(r.valorNf)) << dataOuNulaCadastroDuplicataReceber(r.emissao)
                << dataOuNulaCadastroDuplicataReceber(r.vencimento) << r.parcela.trimmed().left(5) << meioPgto(r);
    }
    // A null SITUACAO counts as open. The condition sits in the UPDATE itself because a settlement
    // may have been made elsewhere since the form loaded the row.
    sql += QStringLiteral(" WHERE ORDEM = ? AND COALESCE(SITUACAO, 'A') = 'A'");
    valores << ordem;
    // No row changed means it was settled or deleted meanwhile; the exception leaves the unit
    // uncommitted, before the audit line is written.
    if (Altera_Se_Na_Situacao(sql, valores, t) != 1)
        throw DuplicataJaBaixada(r.numero);
    Auditoria_Sistema(QStringLiteral("A"), textoAuditoria("ALTEROU", r), t);
}

} // namespace

// The fields are read by their position in the SELECT, so a new column goes at the end or the
// numbers below must shift. The outer join keeps a receivable whose payment form is missing, with
// nomeForma empty.
std::optional<DuplicataCadastrada> Le_Duplicata_Cadastrada(qint64 ordem)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT D.NUMERO_DUPLIC, D.VALOR, D.CODIGO_CLIENTE, D.VR_NF, D.DATA_EMISSAO, D.DATA_VENCIMENTO, "
                       "D.NR_NF_OU_PEDIDO, D.PARCELA, D.HISTORICO, D.MEIO_PGTO, D.IMPRESSO, D.FATURADO, "
                       "D.CODIGO_PORTADOR, D.FILIAL, D.NOSSO_NUMERO, D.SITUACAO, D.DATA_PAGAMENTO, D.VALOR_RECEBIDO, "
                       "F.NOME, D.CHAVE_TABELA_VENDA FROM DUP_REC D LEFT OUTER JOIN FORMA_PG_DUPREC F ON F.CODIGO = "
                       "D.FORMA_PG WHERE D.ORDEM = ?"),
        { ordem });
    if (!q.next())
        return std::nullopt;
    // A null date becomes an invalid QDate, whose text is empty; this is how pagamento stays empty
    // while the receivable is open.
    const auto data = [&q](int coluna) { return q.value(coluna).toDate().toString(kFormatoData); };
    const auto valor
        = [&q](int coluna) { return formatarComMascara(decimalDoCampo(q, coluna), QStringLiteral(",0.00")); };
    DuplicataCadastrada d;
    d.ordem = ordem;
    RegistroDuplicataReceber& r = d.registro;
    r.numero = textoDoCampo(q, 0).trimmed();
    r.valor = valor(1);
    // A null code shows as an empty field, not as "0", which would look like a code someone typed.
    r.cliente = q.value(2).isNull() ? QString() : QString::number(q.value(2).toLongLong());
    r.valorNf = valor(3);
    r.emissao = data(4);
    r.vencimento = data(5);
    r.nfOuPedido = textoDoCampo(q, 6).trimmed();
    r.parcela = textoDoCampo(q, 7).trimmed();
    r.historico = textoDoCampo(q, 8).trimmed();
    r.meioPgto = q.value(9).isNull() ? -1 : q.value(9).toInt();
    r.impresso = textoDoCampo(q, 10).trimmed() == QLatin1String("S");
    r.faturado = textoDoCampo(q, 11).trimmed() == QLatin1String("S");
    r.portador = textoDoCampo(q, 12).trimmed();
    r.filial = q.value(13).isNull() ? QString() : QString::number(q.value(13).toLongLong());
    d.nossoNumero = textoDoCampo(q, 14).trimmed();
    d.situacao = textoDoCampo(q, 15).trimmed();
    d.pagamento = data(16);
    d.valorRecebido = valor(17);
    d.nomeForma = textoDoCampo(q, 18).trimmed();
    // Null reads as 0, the same as no sale.
    d.chaveVenda = q.value(19).toLongLong();
    return d;
}

// An empty result covers four cases: sale key 0, a sale that does not exist, an order number left
// blank and an order number "0". Callers take it as free to edit or delete.
QString Pedido_Vinculado_Duplicata(qint64 chaveVenda)
{
    if (chaveVenda == 0)
        return {};
    const QString pedido = Consulta_Valor_SQL(
        QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveVenda })
                               .toString()
                               .trimmed();
    return pedido == QLatin1String("0") ? QString() : pedido;
}

// Checks first, then the question about the slip, then the write, so no box of these steps waits
// on the user while the unit is open. The caller's ordem decides between insert (0 or less) and
// change, and the result carries the key of the row written.
GravacaoDuplicata Grava_Duplicata_Receber(const RegistroDuplicataReceber& r, qint64 ordem)
{
    if (const std::optional<QString> campo = confere(r, ordem))
        return { 0, *campo };
    // The sale key comes from the stored row, since the typed record does not carry one. A new
    // receivable has none.
    const qint64 chaveVenda = ordem > 0
        ? Consulta_Valor_SQL(QStringLiteral("SELECT CHAVE_TABELA_VENDA FROM DUP_REC WHERE ORDEM = ?"), { ordem })
              .toLongLong()
        : 0;
    const bool vinculada = !Pedido_Vinculado_Duplicata(chaveVenda).isEmpty();
    // A tied receivable is left out because its value is not among the columns alterar changes for
    // it.
    if (ordem > 0 && !vinculada) {
        const std::optional<BoletaRegistrada> boleta = Le_Boleta_Registrada(ordem);
        // Asked only when the amount really differs: with 100,00 stored, typing "100,00" goes
        // straight on, while "90,00" brings the question. Answering no sends the user back to the
        // value.
        if (boleta && boleta->valor != valorDe(r.valor)
            && !Confirma_Mudanca_Boleta_Registrada({ ordem }, MudancaBoleta::AlterarValor, valorDe(r.valor)))
            return { 0, QStringLiteral("C_Valor") };
    }
    // A new receivable is booked on its issue date, whose register the checks found open.
    const std::optional<LancamentoNoCaixa> caixa
        = ordem > 0 ? std::nullopt : std::optional(LancamentoNoCaixa(lerData(r.emissao).value_or(QDate())));
    try {
        // A unit that lost a conflict with another workstation writing the receivable or the day runs again.
        ordem = Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade;
            // The day is taken inside the unit, so a repeated run takes it again, and before the
            // receivable is written, the order that cancelling a settlement follows as well.
            if (caixa)
                caixa->tomar(unidade);
            // Each run works on its own copy. ordem changes only once the whole call has
            // succeeded, so a repeated insert still sees 0 and draws a new key, and the handlers
            // below can still tell an insert from a change.
            qint64 gravada = ordem;
            if (gravada > 0)
                alterar(r, gravada, vinculada, unidade);
            else
                gravada = inserir(r, unidade);
            unidade.commit();
            return gravada;
        });
    } catch (const AbortoSilencioso&) {
        // Ends without a box or a field to focus. Handlers are tried in order, so this one must
        // stay ahead of the general one.
        return { 0, {} };
    } catch (const ErroBanco& erro) {
        // Another workstation saved the same number meanwhile: the number's own refusal.
        if (Erro_Chave_Duplicada(erro.mensagem()))
            return recusaCadastroDuplicataReceber(mensagemDuplicado(r.numero.trimmed()),
                QStringLiteral("ERRO NA ") + (ordem > 0 ? QStringLiteral("EDICAO") : QStringLiteral("INSERCAO")),
                QStringLiteral("C_NrDoc"));
        // Other database errors concern no particular field, so the control name is left empty.
        return recusaCadastroDuplicataReceber(erro.mensagem() + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR CONTA A RECEBER"), {});
    } catch (const std::exception& erro) {
        return recusaCadastroDuplicataReceber(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR CONTA A RECEBER"), {});
    }
    return { ordem, {} };
}

// The refusals come first, then up to two questions: the slip's, when there is one, and the
// deletion's own. A receivable that no longer exists returns false without a message.
bool Exclui_Duplicata_Receber(qint64 ordem)
{
    const std::optional<DuplicataReceber> d = Le_Duplicata_Receber(ordem);
    if (!d)
        return false;
    const QString titulo = QStringLiteral("ERRO EXCLUIR DOC.");
    if (d->situacao.startsWith(QLatin1Char('Q'))) {
        ExibeMsg(
            QStringLiteral("Documento não pode ser excluido. |Documento já se encontra quitado."), titulo, MsgErro);
        return false;
    }
    const QString pedido = Pedido_Vinculado_Duplicata(d->chaveVenda);
    if (!pedido.isEmpty()) {
        ExibeMsg(QStringLiteral("Documento não pode ser excluido. |Devido ao vínculo com pedido Nr.:") + pedido
                + QStringLiteral(" ."),
            titulo, MsgErro);
        return false;
    }
    // An empty text means no refusal. Deleting a balance receivable has a cost elsewhere: the
    // cancellation of the settlement that made it is refused once that balance is gone.
    if (const QString recusa
        = Recusa_Saldo_De_Baixa(*d, QStringLiteral("Documento não pode ser excluido. "), QStringLiteral("excluí-lo"));
        !recusa.isEmpty()) {
        ExibeMsg(recusa, titulo, MsgErro);
        return false;
    }
    if (!Confirma_Mudanca_Boleta_Registrada({ ordem }, MudancaBoleta::Excluir))
        return false;
    const QString valor = formatarComMascara(d->valor, QStringLiteral(",0.00"));
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir a duplicata|no valor de ") + valor + QStringLiteral("?"),
            QStringLiteral("EXCLUIR"), MsgPergunta)
        != RespSim)
        return false;
    try {
        UnidadeDeTrabalho unidade;
        // Number and amount come from the row read at the start, and the line shares the
        // deletion's unit, so a deletion that fails leaves no audit line behind.
        Auditoria_Sistema(QStringLiteral("E"),
            (QStringLiteral("EXCLUIU DUPLICATA A RECEBER / ") + d->numero + QStringLiteral(" - VALOR : ") + valor)
                .left(200),
            unidade);
        Exclui_Duplicata_Aberta(*d, unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("ERRO AO EXCLUIR"),
            MsgErro);
        return false;
    }
    return true;
}

// Marks the unprinted receivables, open or settled, in one statement with a single audit line. It
// also returns true when there was nothing left to mark.
bool Marca_Duplicatas_Impressas()
{
    if (ExibeMsg(QStringLiteral("Deseja desmarcar todas a duplicatas automaticamente?"),
            QStringLiteral("DESMARCAR AUTOMATICAMENTE"), MsgPergunta)
        != RespSim)
        return false;
    try {
        // Only the rows still unmarked: a receivable another workstation is settling or editing, already marked, is
        // not waited for; one it holds unmarked makes the unit run again once that workstation is done.
        Repete_Se_Conflito([] {
            UnidadeDeTrabalho unidade;
            // IS DISTINCT FROM treats NULL as different from 'S'; a plain <> would skip the rows
            // whose IMPRESSO was never filled.
            Executa_SQL_Comando(
                QStringLiteral("UPDATE DUP_REC SET IMPRESSO = 'S' WHERE IMPRESSO IS DISTINCT FROM 'S'"), unidade);
            Auditoria_Sistema(
                QStringLiteral("A"), QStringLiteral("MARCOU TODAS AS DUPLICATAS A RECEBER COMO IMPRESSAS"), unidade);
            unidade.commit();
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO DESMARCAR AUTOMATICAMENTE"), MsgErro);
        return false;
    }
    return true;
}

// Reads the generator with a step of 0, so asking for a proposal uses up no key. Two workstations
// may therefore be offered the same number; the duplicate checks of the save decide who keeps it.
// The proposal is for NUMERO_DUPLIC, while ORDEM is drawn separately at the insert, so the two can
// differ.
QString Proximo_Numero_Duplicata()
{
    // The generator's own value (0 before the first receivable, which the display routine shows as 1), then past any
    // receivable already numbered so, by hand or by an earlier proposal.
    qint64 numero
        = Consulta_Valor_SQL(QStringLiteral("SELECT GEN_ID(GEN_DUP_REC_ORDEM, 0) FROM RDB$DATABASE")).toLongLong() + 1;
    // With the generator at 41 the search starts at 42; if 42 and 43 are already used as numbers,
    // 44 is proposed.
    while (Existe_Duplicata_Receber(QStringLiteral("INSERCAO"), QString::number(numero), QStringLiteral("0")))
        ++numero;
    return QString::number(numero);
}

} // namespace pellurix
