/*
 * Keeps returned cheques in CHEQ_DEV from entry to settlement, including edits, deletion and
 * reopening. The operations on an existing cheque first read its stored row, because its
 * situation, "A" or "Q", decides what is allowed. Where a register day is involved, it is checked
 * before the unit of work starts and taken again as the unit's first step. Deletion, settlement
 * and reopening also repeat the expected situation in their SQL and throw when no row matches, so
 * a change made meanwhile at another workstation stops the write. The list and the single read
 * share one mapping from row to structure.
 */
#include "finance/cash/ChequeDevolvido.h"

#include "finance/cash/ConsultaChequesPre.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTabela = QStringLiteral("CHEQ_DEV");

// The register check of the date and, when it passes, the day the writing unit takes again.
std::optional<LancamentoNoCaixa> caixaAbertoChequeDevolvido(const QDate& data)
{
    // An invalid date is refused here without a message, before it could reach the register check
    // as empty text.
    if (!data.isValid() || !Verifica_Caixa_Aberto(data.toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}))
        return std::nullopt;
    return LancamentoNoCaixa(data);
}

QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

// Tells the user and builds the refusal: key 0 plus the name of the field at fault, so the caller
// can tell which entry stopped the save.
ResultadoChequeDevolvido recusa(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return { 0, campo };
}

// Moves the cheque between situations only while it still is in the first one.
void trocaSituacaoChequeDevolvido(qint64 ordem, const QString& de, const QString& para, const QVariant& baixa, TDescTransacao& t)
{
    // The expected situation is part of the WHERE, so a count other than 1 means the row was
    // changed or removed after it was read. Throwing makes the unit fail instead of overwriting
    // the other workstation's work.
    if (Altera_Se_Na_Situacao(
            QStringLiteral("UPDATE CHEQ_DEV SET SITUACAO = ?, DATA_BAIXA = ? WHERE ORDEM = ? AND SITUACAO = ?"),
            { para, baixa, ordem, de }, t)
        != 1)
        throw Erro(QStringLiteral("A situação do cheque foi mudada em outra estação."));
}

} // namespace

std::optional<ChequeDevolvido> Le_Cheque_Devolvido(qint64 ordem)
{
    // The fields below are read by position, 0 to 12 in this column order. Inserting or moving a
    // column means renumbering the reads.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO_CLIENTE, NUMERO_BANCO, AGENCIA, CONTA, NUMERO_CHEQUE, "
                                                "EMITENTE, CPF_CGC, FONE, VALOR, OBS, DATA_DEVOLUCAO, DATA_BAIXA, "
                                                "SITUACAO FROM CHEQ_DEV WHERE ORDEM = ?"),
        { ordem });
    if (!q.next())
        return std::nullopt;
    ChequeDevolvido c;
    c.ordem = ordem;
    c.codigoCliente = textoDoCampo(q, 0);
    c.banco = textoDoCampo(q, 1);
    c.agencia = textoDoCampo(q, 2);
    c.conta = textoDoCampo(q, 3);
    c.numero = textoDoCampo(q, 4);
    c.emitente = textoDoCampo(q, 5);
    c.cpfCnpj = textoDoCampo(q, 6);
    c.fone = textoDoCampo(q, 7);
    c.valor = decimalDoCampo(q, 8);
    c.observacao = textoDoCampo(q, 9);
    // A null date column becomes an invalid QDate. Callers test isValid to tell whether there is a
    // date.
    c.devolucao = q.value(10).toDate();
    c.baixa = q.value(11).toDate();
    c.situacao = textoDoCampo(q, 12);
    return c;
}

// Selects just the keys, then loads each cheque through Le_Cheque_Devolvido. This keeps the column
// mapping in one place at the cost of one more query per cheque found.
QList<ChequeDevolvido> Consulta_Cheques_Devolvidos(const FiltroChequesDevolvidos& f)
{
    // The chosen date column serves both the period filter and the default sort order. BETWEEN
    // includes both the first and the last day.
    const QString data = f.porBaixa ? QStringLiteral("DATA_BAIXA") : QStringLiteral("DATA_DEVOLUCAO");
    QString sql = QStringLiteral("SELECT ORDEM FROM CHEQ_DEV WHERE ORDEM IS NOT NULL AND ") + data
        + QStringLiteral(" BETWEEN ? AND ?");
    const QString situacao = f.porBaixa ? QStringLiteral("QUITADOS") : f.situacao.trimmed().toUpper();
    if (situacao == QLatin1String("QUITADOS"))
        sql += QStringLiteral(" AND SITUACAO = 'Q'");
    else if (situacao == QLatin1String("ABERTOS"))
        sql += QStringLiteral(" AND SITUACAO = 'A'");
    // A column name cannot be bound as a parameter, so only these names may enter the SQL text;
    // another value falls back to the date. With porBaixa set and no order given, the clause
    // becomes ORDER BY DATA_BAIXA, ORDEM, where the key settles ties.
    static const QStringList ordens { QStringLiteral("NUMERO_CHEQUE"), QStringLiteral("CONTA"),
        QStringLiteral("EMITENTE"), QStringLiteral("CPF_CGC") };
    sql += QStringLiteral(" ORDER BY ") + (ordens.contains(f.ordem) ? f.ordem : data) + QStringLiteral(", ORDEM");
    QList<ChequeDevolvido> cheques;
    QSqlQuery q = Executa_Select(sql, { f.de, f.ate });
    while (q.next()) {
        // A cheque deleted between the key query and this read is left out of the list.
        if (const auto c = Le_Cheque_Devolvido(q.value(0).toLongLong()))
            cheques << *c;
    }
    return cheques;
}

// The key stays 0, so saving the copy inserts a new cheque. The return date is left invalid and
// must be filled in before Grava_Cheque_Devolvido accepts it. A settlement date carried over will
// need its register day open. In the note, "CLI: " takes 5 of the 20 characters, so a 6-character
// note leaves 9 for the client's name.
ChequeDevolvido Copia_De_Cheque_Pre(const LinhaChequePre& p)
{
    ChequeDevolvido c;
    c.codigoCliente = p.codigoCliente;
    c.banco = p.banco;
    c.agencia = p.agencia;
    c.conta = p.conta;
    c.numero = p.numero;
    c.cpfCnpj = p.cpfCnpj;
    c.valor = p.valor;
    c.emitente = p.emitente;
    c.fone = p.fone1;
    c.baixa = p.baixa;
    // The note holds 20 characters: the client's name is cut with it rather than failing the save.
    c.observacao = (p.observacao.left(20) + QStringLiteral("CLI: ") + p.nomeCliente).left(20);
    return c;
}

// The checks run one by one and the first failure returns, naming its field. Nothing is written
// until they have all passed.
ResultadoChequeDevolvido Grava_Cheque_Devolvido(const ChequeDevolvido& c)
{
    // The stored situation is read again instead of using the one in c, which may date from before
    // a settlement made elsewhere.
    if (c.ordem > 0) {
        const std::optional<ChequeDevolvido> gravado = Le_Cheque_Devolvido(c.ordem);
        if (gravado && gravado->situacao.startsWith(QLatin1Char('Q')))
            return recusa(QStringLiteral("O cheque já foi baixado. Impossível Editar."),
                QStringLiteral("ERRO BAIXA CHEQUE"), QStringLiteral("SITUACAO"));
    }
    // Blank or non-numeric text leaves ok false, and the || then skips the query. The converted
    // number is also the value saved.
    bool ok = false;
    const int cliente = c.codigoCliente.trimmed().toInt(&ok);
    if (!ok || !Executa_Select(QStringLiteral("SELECT 1 FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { cliente }).next())
        return recusa(QStringLiteral("Erro: Código de cliente não cadastrado"), QStringLiteral("ERRO CODIGO CLIENTE"),
            QStringLiteral("CLIENTE"));
    const QString tituloBanco = QStringLiteral("ERRO NR. DO BANCO");
    if (c.banco.trimmed().isEmpty())
        return recusa(QStringLiteral("O número do banco deve ser preenchido."), tituloBanco, QStringLiteral("BANCO"));
    if (!Executa_Select(QStringLiteral("SELECT 1 FROM BANCOS WHERE CODIGO = ?"), { c.banco.trimmed() }).next())
        return recusa(QStringLiteral("O número do banco não foi encontrado na tabela de bancos. Tente novamente."),
            tituloBanco, QStringLiteral("BANCO"));
    if (c.cpfCnpj.trimmed().isEmpty())
        return recusa(QStringLiteral("O CPF ou CGC deve ser preenchido."), QStringLiteral("ERRO CPF/CGC"),
            QStringLiteral("CPF_CGC"));
    // The checker is kept after validation because the text it holds, not the typed one, is what
    // gets saved.
    TChecaCPF_CNPJ checador;
    checador.setTexto(c.cpfCnpj.trimmed());
    if (!checador.Valida())
        return { 0, QStringLiteral("CPF_CGC") };
    if (!c.devolucao.isValid())
        return recusa(QStringLiteral("Data devolução deve ser preenchido."), QStringLiteral("ERRO DATA DEVOLUÇÃO"),
            QStringLiteral("DEVOLUCAO"));
    // Stays empty when the cheque has no settlement date, in which case no register day is checked
    // or taken. The assignment inside the condition below is deliberate: it keeps the day for the
    // unit and tests it at once.
    std::optional<LancamentoNoCaixa> caixa;
    if (c.baixa.isValid() && !(caixa = caixaAbertoChequeDevolvido(c.baixa)))
        return { 0, QStringLiteral("BAIXA") };

    // Names and values are paired by position, 11 in each list, so a change to one must be matched
    // in the other. DATA_BAIXA is absent on purpose: the date is checked above but not written
    // here.
    const QStringList colunas { QStringLiteral("AGENCIA"), QStringLiteral("CONTA"), QStringLiteral("EMITENTE"),
        QStringLiteral("CPF_CGC"), QStringLiteral("FONE"), QStringLiteral("VALOR"), QStringLiteral("DATA_DEVOLUCAO"),
        QStringLiteral("OBS"), QStringLiteral("NUMERO_CHEQUE"), QStringLiteral("CODIGO_CLIENTE"),
        QStringLiteral("NUMERO_BANCO") };
    // Texts are trimmed and mostly upper-cased, with the issuer cut to 60 characters and the note
    // to 20. The value is rounded half up to two decimals, so 10.005 is stored as 10.01.
    const QVariantList valores { c.agencia.trimmed().toUpper(), c.conta.trimmed().toUpper(),
        c.emitente.trimmed().toUpper().left(60), checador.Texto(), c.fone.trimmed(),
        QVariant::fromValue(c.valor.arredondado(2, Arredondamento::MeioParaCima)), c.devolucao,
        c.observacao.trimmed().toUpper().left(20), c.numero.trimmed().toUpper(), cliente, c.banco.trimmed() };
    // Starts as the key being edited. For a new cheque the unit below replaces it through the
    // by-reference capture, and the result then carries the new key.
    qint64 ordem = c.ordem;
    const bool gravou
        = Executa_Unidade_De_Trabalho(QStringLiteral("ERRO GRAVAR CHEQUE DEVOLVIDO"), [&](TDescTransacao& t) {
              if (caixa)
                  caixa->tomar(t);
              if (c.ordem > 0) {
                  const Condicao onde(QStringLiteral("where ORDEM = ?"), { c.ordem });
                  // Each column is a separate update on the same row, and sharing t keeps them
                  // together in one unit.
                  for (qsizetype i = 0; i < colunas.size(); ++i)
                      AlteraRegistro(kTabela, colunas[i], valores[i], onde, t);
                  Auditoria_Sistema(QStringLiteral("A"),
                      QStringLiteral("ALTEROU CHEQUE DEVOLVIDO / ") + c.emitente.trimmed().toUpper()
                          + QStringLiteral(" - ") + textoValor(c.valor),
                      t);
                  return;
              }
              ordem = Proxima_Chave_Generator(QStringLiteral("GEN_CHEQ_DEV_ORDEM"), kTabela, QStringLiteral("ORDEM"));
              // A new cheque starts open ("A") in the branch of the current session. These two
              // columns are set only on insertion, so they stay out of the shared lists.
              InsereRegisto(kTabela,
                  QStringList { QStringLiteral("ORDEM") } + colunas
                      + QStringList { QStringLiteral("FILIAL"), QStringLiteral("SITUACAO") },
                  QVariantList { ordem } + valores + QVariantList { sessao().iCodigoFilial, QStringLiteral("A") }, t);
              Auditoria_Sistema(QStringLiteral("I"),
                  QStringLiteral("INCLUIU CHEQUE DEVOLVIDO / ") + c.numero.trimmed().toUpper()
                      + QStringLiteral(" - VALOR : ") + textoValor(c.valor),
                  t);
          });
    // A failed write gives key 0 with an empty field name, which sets it apart from a refused
    // check, where the field is named.
    return gravou ? ResultadoChequeDevolvido { ordem, {} } : ResultadoChequeDevolvido {};
}

bool Exclui_Cheque_Devolvido(qint64 ordem)
{
    const std::optional<ChequeDevolvido> c = Le_Cheque_Devolvido(ordem);
    if (!c)
        return false;
    if (c->situacao.startsWith(QLatin1Char('Q'))) {
        ExibeMsg(
            QStringLiteral("O cheque já foi baixado. Impossível excluir."), QStringLiteral("ERRO CHEQUE"), MsgErro);
        return false;
    }
    // The day that must be open is the cheque's return date, not today. A cheque stored without
    // one cannot be deleted, as the check refuses an invalid date.
    const std::optional<LancamentoNoCaixa> caixa = caixaAbertoChequeDevolvido(c->devolucao);
    if (!caixa)
        return false;
    // Asked after the checks, so the user confirms only a deletion that has passed them.
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o cheque"), QStringLiteral("EXCLUIR CHEQUE"), MsgPergunta)
        != RespSim)
        return false;
    // The audit line is written before the row is deleted, but both use t, so the exception below
    // fails them together.
    return Executa_Unidade_De_Trabalho(QStringLiteral("ERRO EXCLUIR CHEQUE"), [&](TDescTransacao& t) {
        caixa->tomar(t);
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU CHEQUE DEVOLVIDO / ") + c->numero + QStringLiteral(" - VALOR : ")
                + textoValor(c->valor),
            t);
        // Only while still open: a settlement from another workstation keeps the row.
        if (Altera_Se_Na_Situacao(
                QStringLiteral("DELETE FROM CHEQ_DEV WHERE ORDEM = ? AND SITUACAO = 'A'"), { ordem }, t)
            != 1)
            throw Erro(QStringLiteral("A situação do cheque foi mudada em outra estação."));
    });
}

bool Baixa_Cheque_Devolvido(qint64 ordem, const QDate& data)
{
    const std::optional<ChequeDevolvido> c = Le_Cheque_Devolvido(ordem);
    const QString titulo = QStringLiteral("ERRO BAIXA CHEQUE");
    if (!c)
        return false;
    if (c->situacao == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("O cheque já foi baixado. Impossível baixa novamente."), titulo, MsgErro);
        return false;
    }
    if (!data.isValid()) {
        ExibeMsg(QStringLiteral("A data da baixa deve ser informada."), titulo, MsgErro);
        return false;
    }
    // Here the open day required is the settlement date given by the user, which is also the date
    // stored in DATA_BAIXA.
    const std::optional<LancamentoNoCaixa> caixa = caixaAbertoChequeDevolvido(data);
    if (!caixa)
        return false;
    if (!Executa_Unidade_De_Trabalho(titulo, [&](TDescTransacao& t) {
            caixa->tomar(t);
            // Passes the situation read at the start as the expected one. If another workstation
            // settles the cheque meanwhile, the stored value is "Q", no row matches and the unit
            // fails.
            trocaSituacaoChequeDevolvido(ordem, c->situacao, QStringLiteral("Q"), data, t);
        }))
        return false;
    // Reached only after the unit has succeeded, so the user is not told of a settlement that
    // failed to be written.
    ExibeMsg(QStringLiteral("O cheque foi baixado com sucesso."), QStringLiteral("BAIXA CHEQUE"), MsgInformacao);
    return true;
}

bool Cancela_Baixa_Cheque_Devolvido(qint64 ordem)
{
    const std::optional<ChequeDevolvido> c = Le_Cheque_Devolvido(ordem);
    const QString titulo = QStringLiteral("ERRO CANCELAR BAIXA");
    if (!c)
        return false;
    if (c->situacao != QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("O cheque ainda não foi baixado. Impossível cancelar baixa."), titulo, MsgErro);
        return false;
    }
    // The register day comes from the settlement date stored in the row, so a settlement is undone
    // only while its own day is open.
    const std::optional<LancamentoNoCaixa> caixa = caixaAbertoChequeDevolvido(c->baixa);
    if (!caixa)
        return false;
    if (!Executa_Unidade_De_Trabalho(titulo, [&](TDescTransacao& t) {
            caixa->tomar(t);
            // Goes from "Q" back to "A" and clears DATA_BAIXA. The QVariant built from the date
            // type alone is a null that still carries that type for the binding.
            trocaSituacaoChequeDevolvido(ordem, QStringLiteral("Q"), QStringLiteral("A"), QVariant(QMetaType(QMetaType::QDate)), t);
            Auditoria_Sistema(
                QStringLiteral("A"), QStringLiteral("CANCELOU A BAIXA DE CHEQUE DEVOLVIDO NRO. ") + c->numero, t);
        }))
        return false;
    ExibeMsg(QStringLiteral("A baixa do cheque foi cancelada com sucesso."), QStringLiteral("CANCELAR BAIXA"),
        MsgInformacao);
    return true;
}

} // namespace pellurix
