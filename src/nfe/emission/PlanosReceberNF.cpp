#include "nfe/emission/PlanosReceberNF.h"

#include "nfe/emission/OrigemGravacaoNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/EscolhaCST.h"
#include "nfe/entry/NotaEntrada.h"
#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/gravacao/DuplicatasPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Utf8.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::nfe {

namespace {
QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool naturezaDeReceber(const QString& natureza)
{
    static const QStringList naturezas { QStringLiteral("BOLETO"), QStringLiteral("ACUMULATIVO"),
        QStringLiteral("PROMISSORIA"), QStringLiteral("CARNE") };
    return naturezas.contains(natureza);
}

// Open receivables of a document: settled ones stay, they are money already received, and so do the balances
// their partial settlements left (what is still owed of them).
void excluirAbertas(qint64 chave, TDescTransacao& transacao)
{
    ExcluiRegistro(QStringLiteral("DUP_REC"),
        Condicao(QStringLiteral("WHERE CHAVE_TABELA_VENDA = ? AND COALESCE(SITUACAO, 'A') <> 'Q' AND NOT ")
                + Sql_Saldo_De_Baixa(QStringLiteral("DUP_REC")),
            { chave }),
        transacao);
}

// A settled receivable of the NF, or of a document the NF is made from, by its instalment ("02/03").
struct Quitada {
    QString numero;
    Decimal valor;
    qint64 ordem = 0;
    qint64 documento = 0; // the sale that holds it
};

// The settled receivables of the documents (a settlement's balance is no instalment of theirs). Two documents
// settled in one instalment cannot both be one instalment of the NF: refused.
QHash<QString, Quitada> quitadasDe(const QList<qint64>& documentos)
{
    QHash<QString, Quitada> quitadas;
    for (const qint64 documento : documentos) {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT D.PARCELA, D.NUMERO_DUPLIC, D.VALOR, D.ORDEM FROM DUP_REC D "
                                            "WHERE D.CHAVE_TABELA_VENDA = ? AND D.SITUACAO = 'Q' AND NOT ")
                    + Sql_Saldo_De_Baixa(QStringLiteral("D")) + QStringLiteral(" ORDER BY D.ORDEM"),
                { documento });
        while (q.next()) {
            const QString parcela = textoDoCampo(q, 0).trimmed();
            const Quitada quitada { textoDoCampo(q, 1).trimmed(), decimalDoCampo(q, 2), q.value(3).toLongLong(),
                documento };
            if (quitadas.contains(parcela))
                throw RecusaGravacaoNF(t("As contas a receber ") + quitadas.value(parcela).numero + t(" e ")
                        + quitada.numero + t(" dos documentos desta NF já foram QUITADAS como a mesma parcela ")
                        + parcela + t(".||Estorne a baixa de uma delas para gravar a NF."),
                    t("Contas a Receber Quitado."));
            quitadas.insert(parcela, quitada);
        }
    }
    return quitadas;
}

// New plans cannot be laid over money already received: the user reverses the settlement first.
void recusarPlanosComQuitadas(qint64 chave)
{
    const QHash<QString, Quitada> quitadas = quitadasDe({ chave });
    if (quitadas.isEmpty())
        return;
    QStringList numeros;
    for (const Quitada& q : quitadas)
        numeros << q.numero;
    numeros.sort();
    throw RecusaGravacaoNF(t("Os planos de pagamento desta NF foram alterados, porém ela já tem contas a receber "
                             "QUITADAS:||")
            + numeros.join(QLatin1Char('|'))
            + t("||Estorne a baixa das quitadas ou mantenha os planos de pagamento para gravar a NF."),
        t("Contas a Receber Quitado."));
}

// The client of the receivables: the registered owner of the document number, else the typed code, else 1.
int clienteDasDuplicatas(const NotaEntrada& nota)
{
    const int registrado = MostraCampo_Num(
        QStringLiteral("CLIENTES"), QStringLiteral("CGC_CPF"), nota.cab.cnpjCpf, QStringLiteral("CODIGO_CLIENTE"))
                               .toInt();
    if (registrado > 0)
        return registrado;
    const int digitado = nota.cab.codigoCliente.trimmed().toInt();
    return digitado >= 1 ? digitado : 1;
}

void inserirVenOrca(const NotaEntrada& nota, qint64 chave, TDescTransacao& transacao)
{
    const CabecalhoNF& c = nota.cab;
    InsereRegisto(QStringLiteral("VEN_ORCA"),
        { QStringLiteral("CHAVE_TABELA"), QStringLiteral("CLIENTE"), QStringLiteral("NOME_FANTASIA"),
            QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"), QStringLiteral("BAIRRO"), QStringLiteral("ESTADO"),
            QStringLiteral("CEP"), QStringLiteral("FONE1"), QStringLiteral("CGC_CPF"), QStringLiteral("INSC_EST_RG") },
        { chave, c.nomeCliente.left(50), c.nomeCliente.left(40), c.endereco.left(50), c.cidade.left(40),
            c.bairro.left(30), c.ufDestinatario.left(2), c.cep, c.fone.left(14), c.cnpjCpf, c.inscEstRg },
        transacao);
}
} // namespace

QString Numero_Duplicata_NF(
    const QString& natureza, int filial, const QString& serie, const QString& numeroNF, int ordinal, int planos)
{
    const QString prefixo = natureza == QLatin1String("PROMISSORIA") ? QStringLiteral("NP")
        : natureza == QLatin1String("CARNE")                         ? QStringLiteral("CN")
                                                                     : QStringLiteral("NF");
    const QString s = serie.trimmed();
    return prefixo + doisDigitos(filial) + QLatin1Char('-') + (s.isEmpty() ? QString() : s + QLatin1Char('-'))
        + numeroNF.trimmed() + QLatin1Char('-') + doisDigitos(ordinal) + QLatin1Char('/') + doisDigitos(planos);
}

void GravaPlanosReceberNF(ContextoGravacaoNF& c, TDescTransacao& transacao)
{
    NotaEntrada& nota = c.nota;
    const TransacaoEmUso emUso(transacao);
    const QString chave = QString::number(c.chave);
    c.log.gravar(t("MSG-240220220812008.034 #### INICIO PLANOS PGTO"));
    if (nota.cab.modoEdicao == QLatin1String("ALTERANDO") && nota.bPlanoAlterado) {
        recusarPlanosComQuitadas(c.chave);
        c.log.gravar(t("MSG-240220220812008.035 #### ALTEROU PLANOS - VAI EXCLUIR DUPLICATAS"));
        excluirAbertas(c.chave, transacao);
        c.log.gravar(t("MSG-240220220812008.035 #### EXCLUIU DUPLICATAS"));
    }
    const QString nunca
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-NuncaGerarContasReceber"), false).trimmed();
    const bool nuncaGerar = nunca == QLatin1String("S");
    const bool alterando = nota.cab.modoEdicao == QLatin1String("ALTERANDO");
    // An NF covering the goods of a sale's coupon or NFC-e bills nothing: the sale holds what is owed for them.
    const QList<qint64> origens = c.origemExiste ? Documentos_Origem_NF(nota) : QList<qint64> {};
    const bool deCupomDaVenda = NF_Referente_Cupom_Fiscal(nota)
        && std::any_of(origens.cbegin(), origens.cend(), [&](qint64 origem) { return origem != c.chave; });
    // The NF's receivables replace the open ones of every order it was made from (and its own, when it is
    // altered). When the NF never generates receivables the orders' stay: they are what is owed, relabelled
    // to the NF below.
    for (const qint64 chaveOrigem : origens) {
        if ((nuncaGerar || deCupomDaVenda) && !(alterando && chaveOrigem == c.chave))
            continue;
        const QString origem = QString::number(chaveOrigem);
        c.log.gravar(
            t("MSG-240220220812008.036 #### PEDIDO RECUPERADO - VAI EXCLUIR DUPLICATAS DO PEDIDO CHAVE ") + origem);
        excluirAbertas(chaveOrigem, transacao);
        c.log.gravar(
            t("MSG-240220220812008.036 #### PEDIDO RECUPERADO - EXCLUIU DUPLICATAS DO PEDIDO CHAVE ") + origem);
    }

    QHash<int, QString> naturezas;
    for (const PlanoNF& plano : nota.planos)
        if (!naturezas.contains(plano.CodigoPlano))
            naturezas.insert(plano.CodigoPlano,
                MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"),
                    QString::number(plano.CodigoPlano), QStringLiteral("NATUREZA"))
                    .trimmed());
    // The settled receivables of the NF and of the documents it is made from: each stays as it was received and
    // counts as the instalment it settled; only the rest of the plan becomes new receivables. Those of the
    // documents pass to the NF, which holds what the sale owes from now on (unless the NF never generates
    // receivables: the documents' then stay as they are).
    QList<qint64> comQuitadas { c.chave };
    for (const qint64 chaveOrigem : nuncaGerar || deCupomDaVenda ? QList<qint64> {} : origens)
        if (chaveOrigem != c.chave)
            comQuitadas << chaveOrigem;
    QHash<QString, Quitada> quitadas = quitadasDe(comQuitadas);
    QList<Quitada> daOrigem; // settled receivables of the documents, passed to the NF once the plan is written
    const bool aReceber = std::any_of(
        naturezas.cbegin(), naturezas.cend(), [](const QString& natureza) { return naturezaDeReceber(natureza); });
    if (aReceber) {
        c.log.gravar(t("MSG-240220220812008.033 #### INICIO INSERT VEN_ORCA"));
        inserirVenOrca(nota, c.chave, transacao);
        c.log.gravar(t("MSG-240220220812008.033 #### GRAVOU VEN_ORCA"));
    }

    nota.faturamento.clear();
    const int quantidade = int(nota.planos.size());
    const int cliente = clienteDasDuplicatas(nota);
    const QVariant formaPg = [] {
        const QString menor = MostraCampo_Min(QStringLiteral("FORMA_PG_DUPREC"), QStringLiteral("CODIGO")).trimmed();
        return menor.isEmpty() ? QVariant() : QVariant(menor.toInt());
    }();
    c.log.gravar(t("MSG-240220220812008.037.1 #### INICIO LAÇO PLANOS DE PAGAMENTO - INSERIR VEN_PLANO"));
    int ordinal = 0;
    bool faturouOrigem = false;
    // The receivables' ORDEM drawn as one block of the generator: one per receivable plan not settled yet.
    const auto parcelaDe
        = [&](int ordinalPlano) { return doisDigitos(ordinalPlano) + QLatin1Char('/') + doisDigitos(quantidade); };
    qsizetype aGerar = 0;
    for (int i = 0; i < quantidade && !nuncaGerar && !deCupomDaVenda; ++i)
        if (naturezaDeReceber(naturezas.value(nota.planos.at(i).CodigoPlano)) && !quitadas.contains(parcelaDe(i + 1)))
            ++aGerar;
    qint64 ordem = aGerar > 0 ? Proxima_Ordem_DupRec(int(aGerar)) : 0;
    bool relabelou = false;
    for (int i = 0; i < quantidade; ++i) {
        const PlanoNF& plano = nota.planos.at(i);
        const Decimal valor = Arredonda_Casas(2, plano.Valor);
        const QString descricao
            = QStringLiteral(" ORDEM %1 COD %2 VALOR ").arg(i + 1).arg(plano.CodigoPlano) + valor.toString(2);
        c.log.gravar(t("MSG-240220220812008.038 #### INICIO INSERT VEN_PLANO") + descricao);
        InsereRegisto(QStringLiteral("VEN_PLANO"),
            { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PLANO"),
                QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR") },
            { c.chave, i + 1, plano.CodigoPlano, plano.Vencimento.isValid() ? QVariant(plano.Vencimento) : QVariant(),
                QVariant::fromValue(valor) },
            transacao);
        c.log.gravar(t("MSG-240220220812008.038 #### GRAVOU VEN_PLANO") + descricao);
        const QString natureza = naturezas.value(plano.CodigoPlano);
        ++ordinal;
        c.log.gravar(t("MSG-240220220812008.039.1 #### INICIO IF PAGAMENTO"));
        const QString parcela = parcelaDe(ordinal);
        if (naturezaDeReceber(natureza) && quitadas.contains(parcela)) {
            // A settled instalment stays as it was received; the plan must still say the same.
            const Quitada q = quitadas.take(parcela);
            if (q.documento != c.chave)
                daOrigem << q;
            if (q.valor != valor)
                throw RecusaGravacaoNF(t("A parcela ") + parcela + t(" (") + q.numero
                        + t(") desta NF já foi QUITADA com o "
                            "valor de R$ ")
                        + formatarComMascara(q.valor, QStringLiteral(",##0.00"))
                        + t(".||O plano de pagamento não pode mudar o valor de uma parcela já recebida."),
                    t("Contas a Receber Quitado."));
            nota.faturamento.append({ q.numero, valor, plano.Vencimento, parcela });
        } else if (naturezaDeReceber(natureza) && !deCupomDaVenda) {
            if (nuncaGerar) {
                // The orders' own receivables are what is owed: they take the NF's number once.
                if (!relabelou) {
                    relabelou = true;
                    c.log.gravar(t("MSG-240220220812008.044 #### sNuncaGerarContasReceberPelaNFe = S"));
                    c.log.gravar(
                        t("MSG-240220220812008.044 #### Configuração Geral-NuncaGerarContasReceber = ") + nunca);
                    const QList<qint64> pedidos = Documentos_Origem_NF(nota);
                    c.log.gravar(
                        t("MSG-240220220812008.044 #### LAÇO _aPedSelec_Chave = ") + QString::number(pedidos.size()));
                    for (const qint64 pedido : pedidos) {
                        if (pedido == c.chave)
                            continue;
                        c.log.gravar(t("MSG-240220220812008.045 #### VAI ALTERAR DUP_REC NR_NF_OU_PEDIDO"));
                        AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("NR_NF_OU_PEDIDO"), c.numero(),
                            Condicao(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { pedido }), transacao);
                        c.log.gravar(t("MSG-240220220812008.045 #### ALTEROU DUP_REC NR_NF_OU_PEDIDO"));
                    }
                }
            } else {
                const QString numero
                    = Numero_Duplicata_NF(natureza, c.filial, c.serie.toString(), c.numero(), ordinal, quantidade);
                c.log.gravar(t("MSG-240220220812008.039 #### INICIO INSERT DUP_REC"));
                nota.faturamento.append({ numero, valor, plano.Vencimento, parcela });
                // The document the NF was made from is invoiced once; a copied NF's original is not, nor an
                // altered NF itself.
                if (c.origemExiste && !faturouOrigem && nota.iChaveTabelaOrigemNF != c.chave
                    && Config_NF(QStringLiteral("Nota_Fiscal-Nota_Fatura")).trimmed() != QLatin1String("N")) {
                    faturouOrigem = true;
                    c.log.gravar(t("MSG-240220220812008.040 #### VAI FATURAR DOC A RECEBER"));
                    const qint64 antes = iChavePedidoVinculadoNF();
                    iChavePedidoVinculadoNF() = nota.iChaveTabelaOrigemNF;
                    const bool faturou = Fatura_Duplicatas_Venda(transacao, iChavePedidoVinculadoNF(), c.numero());
                    iChavePedidoVinculadoNF() = antes;
                    // An order left uninvoiced under a saved NF would be billed twice.
                    if (!faturou)
                        throw Erro(t("Não foi possível faturar as contas a receber do documento de origem desta NF."));
                    c.log.gravar(t("MSG-240220220812008.040 #### FATUROU DOC A RECEBER"));
                }
                // A number left by an earlier save of this NF is replaced; another document's row is not.
                if (executaContando(
                        QStringLiteral("DELETE FROM DUP_REC WHERE NUMERO_DUPLIC = ? AND CHAVE_TABELA_VENDA = ?"),
                        transacao, { numero, c.chave })
                    > 0)
                    c.log.gravar(t("MSG-240220220812008.042 #### DUPLICATA COM NUMERO REPETIDO, EXCLUIU EXISTENTE"));
                InsereRegisto(QStringLiteral("DUP_REC"), Colunas_DupRec_Venda(),
                    { ordem++, c.chave, cliente, numero, QVariant::fromValue(valor),
                        nota.cab.dataEmissao.isValid() ? QVariant(nota.cab.dataEmissao) : QVariant(),
                        plano.Vencimento.isValid() ? QVariant(plano.Vencimento) : QVariant(), c.numero(), parcela,
                        QVariant(), 0, nota.cab.nomeCliente.left(40), formaPg, c.filial, QStringLiteral("999"),
                        QStringLiteral("A"), QStringLiteral("N"), QVariant::fromValue(nota.totais.totalLiq), QVariant(),
                        QStringLiteral("N"), plano.CodigoPlano },
                    transacao);
                c.log.gravar(t("MSG-240220220812008.043 #### INSERIU DUP_REC"));
            }
        }
        c.log.gravar(t("MSG-240220220812008.039.2 #### FIM IF PAGAMENTO"));
    }
    c.log.gravar(t("MSG-240220220812008.037.2 #### FIM LAÇO PLANOS DE PAGAMENTO"));
    for (const Quitada& q : daOrigem) {
        if (executaContando(QStringLiteral("UPDATE DUP_REC SET CHAVE_TABELA_VENDA = ?, NR_NF_OU_PEDIDO = ? WHERE ORDEM "
                                           "= ? AND CHAVE_TABELA_VENDA = ? AND SITUACAO = 'Q'"),
                transacao, { c.chave, c.numero(), q.ordem, q.documento })
            != 1)
            throw Erro(t("A conta a receber ") + q.numero
                + t(" do documento de origem desta NF mudou enquanto a NF era gravada. Grave a NF novamente."));
        c.log.gravar(t("MSG-240220220812008.043 #### QUITADA DO DOCUMENTO DE ORIGEM PASSOU PARA A NF: ") + q.numero);
    }
    // A settled receivable the plan no longer holds would leave money received outside the NF.
    if (!quitadas.isEmpty()) {
        const Quitada q = quitadas.cbegin().value();
        throw RecusaGravacaoNF(t("A parcela ") + quitadas.cbegin().key() + t(" (") + q.numero
                + (q.documento == c.chave ? t(") desta NF") : t(") do documento de origem desta NF"))
                + t(" já foi QUITADA e não consta do plano de pagamento.||Não é possível gravar a NF sem ela."),
            t("Contas a Receber Quitado."));
    }
}

} // namespace pellurix::nfe
