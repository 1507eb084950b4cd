/*
 * Maps the wizard's purpose to its text and code, records the nature the user confirms, and
 * creates new natures under codes 801 to 999. Creation runs in a fixed order: field checks, the
 * question, then one unit of work that inserts the nature, links it to its CFOP and audits it. The
 * code shown in the question is provisional, because the insert moves on when that code is taken.
 * After the commit the header's combo is reloaded and the new line selected.
 */
#include "nfe/entry/NaturezaInclusaoNF.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/NaturezasNF.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

const QString kTituloInclusao = QString::fromUtf8("INCLUSÃO DE NATUREZA DA OPERAÇÃO");
constexpr int kPrimeiroCodigoUsuario = 801;
constexpr int kUltimoCodigo = 999;

// The next code after the highest stored one; the system's own natures stay below 801.
int proximoCodigo()
{
    // An empty table reads as 0 and gives 801; a highest code of 850 gives 851. A highest code of
    // 999 gives 1000, which the caller must refuse.
    const int maior = MostraCampo_Max(QStringLiteral("NAT_OPERACAO_NOVA"), QStringLiteral("CODIGO")).toInt();
    return std::max(maior + 1, kPrimeiroCodigoUsuario);
}

QString codigoTexto(int codigo)
{
    // Pads to three digits, so 7 becomes "007"; the list lookups compare the first three
    // characters of a line and depend on this width.
    return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
}

// The compatible natures of the CFOP with the new code appended ("|802|" gives "|802|803|").
QString listaComCodigo(const QString& lista, const QString& codigo)
{
    const QString atual = lista.trimmed();
    return atual.isEmpty() ? QLatin1Char('|') + codigo + QLatin1Char('|') : atual + codigo + QLatin1Char('|');
}

bool codigoOcupado(const QString& codigo)
{
    return !Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO FROM NAT_OPERACAO_NOVA WHERE CODIGO = ?"), { codigo })
                .toString()
                .isEmpty();
}

// A code taken by another workstation between the reading and the insert: a key violation, or a lock on
// the row it has not committed yet.
bool codigoTomado(const std::exception& erro, const QString& codigo)
{
    // The error text is tested first; the table is read again only when neither the conflict check
    // nor the key names recognise the error.
    const QString texto = textoDoErro(erro).toUpper();
    return Conflito_Concorrencia(erro) || texto.contains(QLatin1String("UNIQUE KEY"))
        || texto.contains(QLatin1String("PRIMARY")) || codigoOcupado(codigo);
}

// Inserts the nature under the first free code from `codigo` up; the code used.
int insereNatureza(int codigo, const PedidoNovaNatureza& pedido, TDescTransacao& transacao)
{
    for (;; ++codigo) {
        // Tested on every round, because each taken code moves the number up: starting at 998 with
        // 998 and 999 taken, the third round stops here with an error.
        if (codigo > kUltimoCodigo)
            throw Erro(t("Não é possível cadastrar mais Naturezas.|Número máximo de Naturezas da Operação "
                         "atingido (999)."));
        const QString texto = codigoTexto(codigo);
        if (codigoOcupado(texto))
            continue;
        try {
            Executa_SQL_Comando(QStringLiteral("INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE, "
                                               "DISPONIVEL_PARA_CRIAR_NOVO, EDITAVEL_PELO_USUARIO) VALUES (?, ?, ?, "
                                               "'NAO', 'SIM')"),
                transacao, { texto, pedido.descricao.trimmed().left(300), pedido.finalidade.left(20) });
            return codigo;
        } catch (const ErroBanco& erro) {
            // Only a taken code moves on to the next number; any other database error leaves the
            // loop and ends the whole save.
            if (!codigoTomado(erro, texto))
                throw;
        }
    }
}

} // namespace

QString Finalidade_Do_Assistente(const NotaEntrada& nota)
{
    const QString finalidade = Finalidade_Assistente(nota);
    return finalidade.isEmpty() ? QStringLiteral("TODAS") : finalidade;
}

int Codigo_Da_Finalidade(const QString& finalidade)
{
    static const QHash<QString, int> codigos { { QStringLiteral("VENDA"), 1 }, { QStringLiteral("COMPRA"), 3 },
        { QStringLiteral("DEVOLUCAO_DE_VENDA"), 4 }, { QStringLiteral("DEVOLUCAO_DE_COMPRA"), 4 },
        { QStringLiteral("DEVOLUCAO_OUTRAS"), 4 }, { QStringLiteral("REMESSA"), 5 },
        { QStringLiteral("PRESTACAO_SERVICO"), 6 }, { QStringLiteral("TRANSFERENCIA"), 7 },
        { QStringLiteral("RETORNO"), 8 }, { QStringLiteral("LANCAMENTO"), 9 },
        { QStringLiteral("OUTRAS_ENTRADAS"), 10 }, { QStringLiteral("OUTRAS_SAIDAS"), 10 },
        { QStringLiteral("IMPORTACAO"), 14 }, { QStringLiteral("EXPORTACAO"), 15 },
        { QStringLiteral("ANULACAO_DE_VR"), 16 }, { QStringLiteral("AQUISICAO_SERVICO"), 17 } };
    return codigos.value(finalidade.trimmed(), 0);
}

bool CFOP_Compativel_Finalidade(const QString& cfop, const QString& finalidade)
{
    // The comparison is exact apart from outer spaces, so a purpose in other letter case does not
    // match.
    QString daNatureza;
    Finalidade_Natureza(cfop, daNatureza);
    return daNatureza.trimmed() == finalidade.trimmed();
}

bool Confirma_Natureza(NotaEntrada& nota, int indice)
{
    if (indice < 0 || indice >= nota.cab.naturezas.size() || nota.cab.naturezas.at(indice).trimmed().isEmpty()) {
        ExibeMsg(t("Informe uma Natureza da Operação."), t("Natureza da Operação"), MsgInformacao);
        return false;
    }
    // The saved index is set together with the current one: Seleciona_Natureza_Pelo_CFOP goes back
    // to it after a reload, and treats -1 as nothing confirmed.
    nota.cab.indiceNatureza = indice;
    nota.iIndiceNaturezaSalvo = indice;
    nota.paineis.naturezaConfirmada = true;
    return true;
}

QStringList Finalidades_Nova_Natureza(const QString& cfop)
{
    QStringList finalidades;
    const QString chave = Cfop_Armazenado(cfop);
    // Without a CFOP, GROUP BY 1 yields each purpose once, in order. With one, the lookup uses the
    // stored form of the CFOP, and a CFOP absent from NAT_OPER gives an empty list.
    QSqlQuery q = chave.isEmpty()
        ? Executa_Select(QStringLiteral("SELECT N.FINALIDADE FROM NAT_OPERACAO_NOVA N GROUP BY 1 ORDER BY 1"))
        : Executa_Select(QStringLiteral("SELECT N.FINALIDADE FROM NAT_OPER N WHERE N.CODIGO_NATUREZA = ?"), { chave });
    while (q.next())
        if (const QString f = textoDoCampo(q, 0).trimmed(); !f.isEmpty())
            finalidades << f;
    return finalidades;
}

ResultadoNovaNatureza Inclui_Natureza_Operacao(NotaEntrada& nota, const PedidoNovaNatureza& pedido)
{
    ResultadoNovaNatureza r;
    // Read before the question so that the user sees a number; nothing reserves it until the
    // insert.
    const int codigo = proximoCodigo();
    if (codigo > kUltimoCodigo) {
        ExibeMsg(t("Não é possível cadastrar mais Naturezas.|Número máximo de Naturezas da Operação atingido "
                   "(999).||Remova uma Natureza não utilizada para cadastrar uma nova."),
            kTituloInclusao, MsgAviso);
        // With no code left, no correction in the panel could help, so it closes; the refusals
        // below leave it open.
        r.fecharPainel = true;
        return r;
    }
    // Shows the message and names the field for the focus. The result keeps an empty code and
    // fecharPainel false, which tells the screen that nothing was created.
    const auto recusa = [&r](const QString& texto, int tipo, const char* campo) {
        ExibeMsg(texto, kTituloInclusao, tipo);
        r.campo = QString::fromLatin1(campo);
        return r;
    };
    if (pedido.finalidade.trimmed().isEmpty())
        return recusa(t("Informe o Grupo da Natureza da Operação."), MsgInformacao, "cbFinalidade");
    const QString descricao = pedido.descricao.trimmed();
    if (descricao.size() > 60)
        return recusa(
            t("O máximo permitido para natureza da operação é de 60 caracteres."), MsgInformacao, "edNovaNaturezaDesc");
    if (descricao.isEmpty())
        return recusa(t("Informe a Descrição da Natureza da Operação."), MsgInformacao, "edNovaNaturezaDesc");
    QString cfop;
    // Keeps digits and the comma: "5,102" stays at five characters and passes, while "5.102"
    // shrinks to "5102" and is refused.
    for (const QChar c : pedido.cfop.trimmed())
        if (c.isDigit() || c == QLatin1Char(','))
            cfop += c;
    if (cfop.size() != 5)
        return recusa(t("Informe um CFOP para que esta natureza seja sugerida ao usá-lo."), MsgAviso, "edNatCFOP");
    if (!CFOP_Compativel_Finalidade(cfop, pedido.finalidade))
        return recusa(t("O CFOP e a Finalidade Informados Não São Compativeis, verifique!"), MsgAviso, "edNatCFOP");
    // The description must be new across the whole table, whatever the purpose or CFOP; the match
    // is on the trimmed text.
    if (!Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO FROM NAT_OPERACAO_NOVA WHERE DESCRICAO = ?"), { descricao })
             .toString()
             .isEmpty())
        return recusa(
            t("Já existe Natureza da Operação cadastrada com o nome informado."), MsgAviso, "edNovaNaturezaDesc");
    // Any answer but yes returns the empty result: no code, no field to focus, and the panel stays
    // open.
    if (ExibeMsg(t("Confirma cadastrar esta nova Natureza da Operação? ||Finalidade: ") + pedido.finalidade
                + t("|Natureza da Operação: ") + codigoTexto(codigo) + QStringLiteral(" - ") + descricao,
            kTituloInclusao, MsgPergunta)
        != RespSim)
        return r;

    const QString chaveCfop = Cfop_Armazenado(cfop);
    // An invalid emission date is passed on as an empty date mask, the text form of an unfilled
    // date field.
    const QString data = nota.cab.dataEmissao.isValid() ? nota.cab.dataEmissao.toString(QStringLiteral("dd/MM/yyyy"))
                                                        : QStringLiteral("  /  /    ");
    QString criado;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("INCLUIR NATUREZA DA OPERACAO"));
        // From here on `criado` is the code that counts; if 803 was shown but taken meanwhile,
        // this may be 804, and the list, the audit line and the selection must all use it.
        criado = codigoTexto(insereNatureza(codigo, pedido, unidade));
        // The list is read again inside the save: another nature may have joined it meanwhile.
        QString compativeis;
        Naturezas_Compativeis(cfop, compativeis);
        Executa_SQL_Comando(QStringLiteral("UPDATE NAT_OPER SET NAT_OPER_COMPATIVEIS = ? WHERE CODIGO_NATUREZA = ?"),
            unidade, { listaComCodigo(compativeis, criado), chaveCfop });
        // When the emission date still falls under the old table, the nature is also written there
        // under the same number, as an integer ID.
        if (!Usa_Nat_Operacao_Nova(data))
            Executa_SQL_Comando(QStringLiteral("INSERT INTO NAT_OPERACAO (ID, DESCRICAO) VALUES (?, ?)"), unidade,
                { criado.toInt(), descricao.left(300) });
        Auditoria_Sistema(QStringLiteral("I"),
            QStringLiteral("INCLUIU NAT. OPERACAO / ") + criado + QStringLiteral(" - ") + descricao, unidade);
        // The commit comes last, so the insert, the CFOP's list and the audit line stand or fall
        // together.
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return r;
    } catch (const std::exception& erro) {
        ExibeMsg(t("ERRO : |") + textoDoErro(erro) + t("|A Transação será cancelada"),
            t("INCLUIR NATUREZA DA OPERAÇÃO"), MsgErro);
        return r;
    }
    // Reloads the combo, since the new nature is not in the list held so far. The empty CFOP lets
    // the selection use the first item's or the header's reference CFOP.
    Seleciona_Natureza_Pelo_CFOP(nota, QString());
    const QString linha = criado + QStringLiteral(" - ") + descricao;
    // Looks for the full line, such as "803 - VENDA ESPECIAL". If the reload did not bring it, the
    // nature chosen by the call above stays selected.
    for (int i = 0; i < nota.cab.naturezas.size(); ++i)
        if (nota.cab.naturezas.at(i).trimmed() == linha)
            nota.cab.indiceNatureza = i;
    r.codigo = criado;
    r.fecharPainel = true;
    return r;
}

} // namespace pellurix::nfe
