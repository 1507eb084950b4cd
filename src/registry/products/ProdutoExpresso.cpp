/*
 * Builds and saves a product or service from a handful of fields, filling the rest of the register
 * with fixed values. The tax defaults, the question that proposes them and the NCM look-up supply
 * the entry. Valida_Produto_Expresso then judges it, and Grava_Produto_Expresso writes it without
 * repeating those checks, so the caller runs them first. The three inserts share one unit of work,
 * committed only after the last of them. Failures inside the save come back as text, an empty text
 * meaning success.
 */
#include "registry/products/ProdutoExpresso.h"

#include "platform/Relogio.h"
#include "registry/products/GravacaoProduto.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

QVariant decimal(const Decimal& valor)
{
    // Wraps the Decimal in a QVariant so that it can stand in the same value lists as texts, dates
    // and integers.
    return QVariant::fromValue(valor);
}

QString unidadeDe(const QString& entrada)
{
    // Keeps what stands before the first hyphen: "UN - UNIDADE" gives "UN ", trimmed to "UN". A
    // bare code has no hyphen and comes back whole, so both forms of the entry work.
    return entrada.section(QLatin1Char('-'), 0, 0).trimmed();
}

// The export CFOP related to the in-state one; 7.102 when there is none.
Decimal cfopExterior(const Decimal& cfopDentro)
{
    // Three cases end in the fallback: no row for this CFOP, a null related CFOP, and a related
    // CFOP of zero. Only a non-zero value from the table is used.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CFOP_RELACIONADO_EX from NAT_OPER where CODIGO_NATUREZA = ?"), { decimal(cfopDentro) });
    if (q.next() && !q.isNull(0)) {
        const Decimal relacionado = decimalDoCampo(q, 0);
        if (!relacionado.isZero())
            return relacionado;
    }
    return Decimal::fromString(u"7.102");
}

// One insert with the error text the user reads when it fails.
template <typename F> void inserir(F&& inserir, const QString& erro)
{
    // The step's own text goes in front of the cause, so a failed price insert for code 123 reads
    // "Um erro ocorreu ao inserir Pco_Prod: 123. Informe ao suporte a seguinte mensagem: ..."
    // followed by the error. Throwing again, rather than returning, is what makes the save leave
    // before its commit.
    try {
        inserir();
    } catch (const std::exception& e) {
        throw Erro(erro + QStringLiteral(". Informe ao suporte a seguinte mensagem: ") + textoDoErro(e));
    }
}

} // namespace

TributacaoExpresso Tributacao_Padrao_Expresso(bool servico)
{
    // The braces fill TributacaoExpresso by position: CST, CSOSN, in-state CFOP, out-of-state
    // CFOP. Both tax codes are given whatever the branch's regime; the choice between them is made
    // where they are shown.
    if (servico)
        return { QStringLiteral("090"), QStringLiteral("500"), Decimal::fromString(u"5.933"),
            Decimal::fromString(u"6.933") };
    return { QStringLiteral("000"), QStringLiteral("102"), Decimal::fromString(u"5.102"),
        Decimal::fromString(u"6.102") };
}

QString Pergunta_Tributacao_Expresso(bool servico, bool simplesNacional)
{
    // Takes the values from the same function that supplies the defaults, so the question cannot
    // announce other codes than those proposed.
    const TributacaoExpresso t = Tributacao_Padrao_Expresso(servico);
    const QString imposto = simplesNacional ? QStringLiteral("CSOSN: ") + t.csosn : QStringLiteral("CST: ") + t.cst;
    // All four texts go into a single arg call, which fills %1 to %4 in one pass. The CFOPs are
    // written with three decimals and a comma, so 5.102 is shown as "5,102".
    return QStringLiteral("Vejo que você está cadastrando um %1, vou utilizar as seguintes configurações para "
                          "tributação: |%2, CFOP (Dentro): %3, CFOP (Fora): %4. Está de acordo com a configuração?")
        .arg(servico ? QStringLiteral("serviço") : QStringLiteral("produto"), imposto,
            t.cfopDentro.toString(3).replace(QLatin1Char('.'), QLatin1Char(',')),
            t.cfopFora.toString(3).replace(QLatin1Char('.'), QLatin1Char(',')));
}

bool Filial_Simples_Nacional()
{
    // Only the exact value "1", after trimming, counts. Every other value, an empty one included,
    // leads to the CST side.
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_CRT"), false).trimmed()
        == QLatin1String("1");
}

QString Busca_Ultimo_NCM(int filial)
{
    try {
        // The window runs from 30 days before today up to today, both ends included: on 31 March
        // it starts on 1 March. Blank and all-zero NCMs are left out, and grouping lists each NCM
        // once. No order by date is asked for, so the row read is one of the NCMs in the window,
        // not necessarily the newest.
        QSqlQuery q = Executa_Select(
            QStringLiteral(
                " SELECT FIRST 10 VI.NCM FROM VEN_ITENS VI  JOIN VEN_BASIC VB  ON VB.CHAVE_TABELA = "
                "VI.CHAVE_TABELA   JOIN VEN_NF VN  ON VB.CHAVE_TABELA = VN.CHAVE_TABELA   WHERE VB.FILIAL = ? "
                "AND VN.STATUS_NF = '100' AND VI.NCM <> '' AND VI.NCM <> '00000000' AND VB.data_emissao "
                "BETWEEN dateadd(-30 DAY TO CAST(? AS DATE)) AND CAST(? AS DATE)  GROUP BY VI.NCM"),
            { filial, plataforma::hoje(), plataforma::hoje() });
        return q.next() ? q.value(0).toString().trimmed() : QString();
    } catch (const std::exception&) {
        // The look-up only offers a suggestion, so a failed query answers like one that found
        // nothing. The field then stays for the user to fill, and the validation refuses it while
        // blank.
        return {};
    }
}

std::optional<ChecagemExpresso> Valida_Produto_Expresso(const ProdutoExpresso& p)
{
    // The checks stop at the first failure, so the order decides which box the user sees. The two
    // blank checks come first and need no database; the search for the code runs only when both
    // pass.
    if (p.nome.trimmed().isEmpty())
        return ChecagemExpresso { RecusaExpresso::Nome,
            { QStringLiteral("O campo NOME não pode ser em branco. Por favor informe o nome do produto a ser "
                             "cadatrado."),
                kTituloExpresso, 0, QStringLiteral("C_Nome") } };
    if (p.ncm.trimmed().isEmpty())
        return ChecagemExpresso { RecusaExpresso::Ncm,
            { QStringLiteral("O cadastro expresso preenche automáticamente o campo \"NCM\"|  baseado na ultima "
                             "NFC-e/NF-e validada com sucesso pela sefaz.|Se você ainda não emitiu nenhuma "
                             "NFC-e/NF-e, será necessário informar o valor para este campo manualmente para concluir "
                             "este cadastro."),
                kTituloExpressoInvertido, 0, QStringLiteral("C_CodigoMercosul") } };
    // A non-empty answer is taken as proof that the code is stored. The code is trimmed here just
    // as the save trims it, so the value checked is the value written.
    if (!MostraCampo_Txt(
            QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), p.codigo.trimmed(), QStringLiteral("CODIGO"))
             .isEmpty())
        return ChecagemExpresso { RecusaExpresso::CodigoExistente,
            { QStringLiteral("Já existe um produto cadastrado com o código informado.|Deseja gerar um novo código?"),
                kTituloExpressoInvertido, 1, QStringLiteral("C_Cod") } };
    return std::nullopt;
}

QString Grava_Produto_Expresso(const ProdutoExpresso& p)
{
    // These normalised values are used for all three rows and for the error texts. The same
    // trimmed code links the product, tax and price rows, so it must not be derived separately for
    // each insert.
    const QString codigo = p.codigo.trimmed();
    const QString nome = p.nome.trimmed().toUpper();
    const int filial = sessao().iCodigoFilial;
    // A list entry such as "000 - Tributada" is cut to "000", and a bare code of three characters
    // stays as it is.
    const QString cst = p.cst.left(3);
    const QString csosn = p.csosn.left(3);
    try {
        // Shown while the rows are written; closed before the caller tells the outcome.
        const AvisoAguardeAberto aguarde(
            QStringLiteral("Inserindo o produto: ") + codigo + QStringLiteral(" - ") + nome);
        // Declared after the waiting notice, so it is destroyed before it, also when an insert
        // throws. An exception leaves this block without reaching the commit.
        UnidadeDeTrabalho unidade(QStringLiteral("VAI CADASTRAR PRODUTO EXPRESSO"));
        inserir(
            [&] {
                const Decimal zero;
                const QString vazio = QStringLiteral("");
                const QString nao = QStringLiteral("N");
                // Columns and values are matched by position, so a column added to one list needs
                // its value at the same place in the other. The five 1s fill group, sub-group,
                // supplier, commission group and size. The eight zeros run from PCO_CUSTO to
                // ESTOQUE_MAXIMO, the four "N" from DESATIVADO to FRACIONAR_QTDE, and the ten
                // empty texts close the list. The export CFOP is looked up while this list is
                // built, so a failure there is reported as a product error too.
                InsereRegisto(QStringLiteral("PRODUTOS"),
                    { QStringLiteral("CODIGO"), QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("NOME"),
                        QStringLiteral("CODIGO_BARRA"), QStringLiteral("MEDIDA"), QStringLiteral("CODIGO_MERCOSUL"),
                        QStringLiteral("TIPO"), QStringLiteral("PCO_VENDA"), QStringLiteral("CFOP_PADRAO_PARA_DENTRO"),
                        QStringLiteral("CFOP_PADRAO_PARA_FORA"), QStringLiteral("CFOP_PADRAO_PARA_EXTERIOR"),
                        QStringLiteral("CST_PARA_DENTRO"), QStringLiteral("CST_PARA_FORA"),
                        QStringLiteral("CSOSN_PARA_DENTRO"), QStringLiteral("CSOSN_PARA_FORA"),
                        QStringLiteral("DATA_CADASTRO"), QStringLiteral("CODIGO_GRUPO"),
                        QStringLiteral("CODIGO_SUB_GRUPO"), QStringLiteral("CODIGO_FORNECEDOR"),
                        QStringLiteral("CODIGO_GRUPO_COMISSAO"), QStringLiteral("COD_TAMANHO"),
                        QStringLiteral("PCO_CUSTO"), QStringLiteral("CUSTO_MEDIO"), QStringLiteral("PCO_COMPRA"),
                        QStringLiteral("PCO_COMPRA_DOLAR"), QStringLiteral("PESO"), QStringLiteral("QTDE_BAIXA_PROD"),
                        QStringLiteral("ESTOQUE_MINIMO"), QStringLiteral("ESTOQUE_MAXIMO"),
                        QStringLiteral("DESATIVADO"), QStringLiteral("NUNCA_ATUALIZAR_NCM_COMPRAS"),
                        QStringLiteral("POSSUI_TAXA_DE_SERV"), QStringLiteral("FRACIONAR_QTDE"),
                        QStringLiteral("ENVIAR_COD_BAR_SEFAZ"), QStringLiteral("IMAGEM_PRODUTO"),
                        QStringLiteral("PRODUTO_BAIXA"), QStringLiteral("SUGESTAO"), QStringLiteral("OBS1"),
                        QStringLiteral("OBS2"), QStringLiteral("ENDERECO"), QStringLiteral("CODIGO_FABRICANTE"),
                        QStringLiteral("CLASS_FISCAL"), QStringLiteral("PESQUISA1"), QStringLiteral("PESQUISA2") },
                    { codigo, codigo, nome, p.codigoBarra.trimmed().toUpper(), unidadeDe(p.unidade), p.ncm.trimmed(),
                        p.servico ? QStringLiteral("S") : QStringLiteral("P"), decimal(p.precoVenda),
                        decimal(p.cfopDentro), decimal(p.cfopFora), decimal(cfopExterior(p.cfopDentro)), cst, cst,
                        csosn, csosn, plataforma::hoje(), 1, 1, 1, 1, 1, decimal(zero), decimal(zero), decimal(zero),
                        decimal(zero), decimal(zero), decimal(zero), decimal(zero), decimal(zero), nao, nao, nao, nao,
                        QStringLiteral("S"), vazio, vazio, vazio, vazio, vazio, vazio, vazio, vazio, vazio, vazio },
                    unidade);
            },
            QStringLiteral("Um erro ocorreu no cadastro do produto: ") + codigo + QStringLiteral(" - ") + nome);
        inserir(
            [&] {
                // The tax row is written for the logged branch alone, with its four rates at zero
                // and INCIDE_FCP at 1.
                InsereRegisto(QStringLiteral("PRODUTOS_TRIB"),
                    { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CODIGO_FILIAL"),
                        QStringLiteral("CODIGO_TRIBUTO_CONTRIBUINT"), QStringLiteral("CODIGO_TRIBUTO"),
                        QStringLiteral("ALIQ_ICMS_INTERNA"), QStringLiteral("ALIQ_IPI_INTERNA"),
                        QStringLiteral("PERCENT_REDUC_BC_ICMS"), QStringLiteral("ALIQUOTA_FCP"),
                        QStringLiteral("INCIDE_FCP") },
                    { codigo, filial, QStringLiteral("01"), QStringLiteral("01"), decimal({}), decimal({}), decimal({}),
                        decimal({}), 1 },
                    unidade);
            },
            QStringLiteral("Um erro ocorreu ao inserir ProdutoTrib: ") + codigo);
        inserir(
            [&] {
                // The key follows the table's highest, from the shared generator (no DDL in the user's
                // transaction); the branch is set as the full register sets it, so that the product appears
                // in the look-up when prices are kept per branch.
                QSqlQuery maior = Executa_Select(QStringLiteral("SELECT MAX(CHAVE) FROM PCO_PROD"));
                // This must come before the insert below, because that insert draws its key from
                // the same generator.
                if (maior.next())
                    Avanca_Generator_Ate(QStringLiteral("CONFIG_GENERATOR"), decimalDoCampo(maior, 0).parteInteira());
                // The price repeats PCO_VENDA of the product row, under price group 1. FILIAL
                // holds the logged branch when prices are kept per branch; otherwise it is a null
                // of integer type, which marks a general price.
                InsereRegisto(QStringLiteral("PCO_PROD"),
                    { QStringLiteral("CHAVE"), QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("GRUPO_DE_PRECO"),
                        QStringLiteral("PRECO_VENDA"), QStringLiteral("FILIAL") },
                    { QVariant::fromValue(ExpressaoSql { QStringLiteral("NEXT VALUE FOR CONFIG_GENERATOR"), {} }),
                        codigo, 1, decimal(p.precoVenda),
                        Preco_Por_Filial() ? QVariant(filial) : QVariant(QMetaType::fromType<int>()) },
                    unidade);
            },
            QStringLiteral("Um erro ocorreu ao inserir Pco_Prod: ") + codigo);
        // Reached only when all three inserts went through. Nothing may be written for this
        // product after it, or that write would fall outside the unit.
        unidade.commit();
        return {};
    } catch (const std::exception& e) {
        // An insert's error already carries its own introduction. Other failures, such as one in
        // the commit, arrive here without it.
        return textoDoErro(e);
    }
}

QString Mensagem_Produto_Expresso_Gravado(const QString& nome)
{
    // The name is shown as passed in, without the trimming and upper-casing that the stored one
    // receives.
    return QStringLiteral("O Produto: ") + nome
        + QStringLiteral(" foi cadastrado com sucesso.||IMPORTANTE: Não se esqueça de editar este produto e "
                         "complementar as informações necessárias conforme legislação vigente !");
}

} // namespace pellurix
