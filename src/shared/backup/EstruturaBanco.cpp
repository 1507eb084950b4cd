/*
 * Checks that the database still has the primary and foreign keys the program expects, and looks
 * up single objects in Firebird's system tables. One fixed list names the expected keys,
 * Le_Restricoes_Tabela reads the real ones table by table, and Existe_Restricao_Campo compares
 * them. Verifica_Estrutura_Banco does this on the main connection and tells the user and the
 * support about the first gap, while Primeira_Falta_Estrutura does it on a given connection and
 * hands the gap back. The progress and mail hooks are set from outside, are shared by the whole
 * process and may be left empty.
 */
#include "shared/backup/EstruturaBanco.h"

#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace pellurix {

namespace {

// Kept inside a function so that it exists from its first use, whichever file asks first. No lock
// guards later changes, so the hooks must not be replaced while a check is running.
AndamentoEstrutura& andamento()
{
    static AndamentoEstrutura a;
    return a;
}

// Empty until a sender is set, and Envia_Email_Suporte tests for that before it calls it.
EnvioEmailSuporte& envioSuporte()
{
    static EnvioEmailSuporte envio;
    return envio;
}

// Meant for the text of messages: quotes inside the name are not doubled, as an SQL identifier
// would need.
QString entreAspas(const QString& texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

} // namespace

// Each pair names a key and one of its columns, so a key over several columns appears once for
// each: PK_ALIQ_ICMS stands with CODIGO and again with CODIGO_FILIAL, and both must be found. The
// order matters as well, since the checks stop at the first gap and report that one.
const std::vector<TabelaVerificada>& Tabelas_Estrutura_Banco()
{
    // An empty list, as for AB_CAIX, demands nothing, though the table is still queried and
    // counted in the progress. Long key names are written cut to 31 characters, as in
    // FK_CUSTOS_PROD_FINAL_COD_PRODUT, the length Firebird long allowed for a name; the full word
    // would not be found.
    static const std::vector<TabelaVerificada> tabelas = {
        { "AB_CAIX", {} },
        { "ACESSOS",
            { { "PK_ACESSOS", "ORDEM" }, { "FK_ACESSOS_FUNCIONA", "CODIGO_USUARIO" },
                { "FK_ACESSOS_FILIAIS", "FILIAL" } } },
        { "AD_CART", { { "PK_AD_CART", "CODIGO" } } },
        { "AJUST_EST",
            { { "PK_AJUST_EST", "ORDEM" }, { "FK_AJUST_EST_PRODUTOS", "CODIGO_PRODUTO" },
                { "FK_AJUST_EST_FUNCIONA", "CODIGO_USUARIO" }, { "FK_AJUST_EST_FILIAIS", "FILIAL" } } },
        { "ALIQ_ICMS", { { "PK_ALIQ_ICMS", "CODIGO" }, { "PK_ALIQ_ICMS", "CODIGO_FILIAL" } } },
        { "ANDAMENTO_OS", { { "PK_ANDAMENTO_OS", "CODIGO" } } },
        { "AUDITOR",
            { { "PK_AUDITOR", "CODIGO" }, { "FK_AUDITOR_FILIAIS", "FILIAL" }, { "FK_AUDITOR_FUNCIONA", "USUARIO" } } },
        { "BANCOS", { { "PK_BANCOS", "CODIGO" } } },
        { "CAIXA",
            { { "PK_CAIXA", "CHAVE_CAIXA" }, { "FK_CAIXA_FILIAIS", "FILIAL" },
                { "FK_CAIXA_CONTAS", "NUMERO_CONTA" } } },
        { "CCUSTOS", { { "PK_CCUSTOS", "CODIGO" } } },
        { "CHEQ_DEV",
            { { "PK_CHEQ_DEV_ORDEM", "ORDEM" }, { "FK_CHEQDEV_CLIENTES", "CODIGO_CLIENTE" },
                { "FK_CHEQDEV_FILIAIS", "FILIAL" }, { "FK_CHEQDEV_BANCOS", "NUMERO_BANCO" } } },
        { "CHEQ_PRE",
            { { "PK_CHEQ_PRE", "CHAVE_CHEQ_PRE" }, { "FK_CHEQPRE_CODIGOCLIENTE", "CODIGO_CLIENTE" },
                { "FK_CHEQPRE_CODIGOFORNEC", "CODIGO_FORNEC" }, { "FK_CHEQPRE_FILIAL", "FILIAL" },
                { "FK_CHEQPRE_NUMEROBANCO", "NUMERO_BANCO" } } },
        { "CH_IMP",
            { { "PK_CH_IMP", "NUMERO_CHEQUE" }, { "FK_CHIMP_BANCOS", "CODIGO_BANCO" },
                { "FK_CHIMP_CONTAS", "NUMERO_CONTA" } } },
        { "CLIENTES",
            { { "PK_CLIENTES", "CODIGO_CLIENTE" }, { "FK_CLIENTES_GR_CLI", "CODIGO_GRUPO" },
                { "FK_CLIENTES_FILIAIS", "FILIAL" } } },
        { "CLI_COMPLE", { { "PK_CLI_COMPLE", "CODIGO_CLIENTE" }, { "FK_CLICOMPLE_CLIENTES", "CODIGO_CLIENTE" } } },
        { "COM_BASIC",
            { { "PK_COM_BASIC", "CHAVE_COMPRA" }, { "FK_COMBASIC_FORNECE", "CODIGO_FORNECEDOR" },
                { "FK_COMBASIC_FILIAIS", "FILIAL" } } },
        { "COM_ITENS",
            { { "PK_COM_ITENS", "CHAVE_COMPRA" }, { "PK_COM_ITENS", "ORDEM" },
                { "FK_COMITENS_COMBASIC", "CHAVE_COMPRA" }, { "FK_COMITENS_PRODUTOS", "CODIGO_PRODUTO" },
                { "FK_COMITENS_SUB_PRODUTOS", "CODIGO_SUB_PRODUTO" } } },
        { "CONFIG", { { "PK_CONFIG", "CHAVE_CONFIG" }, { "FK_CONFIG_FILIAL", "FILIAL" } } },
        { "CONTAS",
            { { "PK_CONTAS", "CONTA" }, { "FK_CONTAS_GRCTA", "GRUPO" },
                { "FK_CONTAS_GRSGCTA", "GRUPO_DO_SUB_GRUPO" } } },
        { "COPIA_CHQ",
            { { "PK_COPIA_CHQ", "NUMERO_CHEQUE" }, { "PK_COPIA_CHQ", "ORDEM" },
                { "FK_COPIACHQ_FORNECE", "CODIGO_FORNECEDOR" }, { "FK_COPIACHQ_CONTA", "CONTA" },
                { "FK_COPIACHQ_CHIMP", "NUMERO_CHEQUE" }, { "FK_COPIACHQ_CTABAN", "NUMERO_CONTA" } } },
        { "CTA_BAN", { { "PK_CTA_BAN", "NUMERO_CONTA" }, { "FK_CTABAN_CODIGOBANCO", "CODIGO_BANCO" } } },
        { "CUSTOS_PROD_FINAL",
            { { "PK_CUSTOS_PROD_FINAL", "CODIGO_PRODUTO" }, { "PK_CUSTOS_PROD_FINAL", "TIPO_CUSTO" },
                { "PK_CUSTOS_PROD_FINAL", "COD_SUB_PRODUTO" }, { "PK_CUSTOS_PROD_FINAL", "COD_PLANO_CONTA" },
                { "FK_CUSTOS_PROD_FINAL_COD_PRODUT", "CODIGO_PRODUTO" },
                { "FK_CUSTOS_PROD_FINAL_CONTA_CAIX", "COD_PLANO_CONTA" },
                { "FK_CUSTOS_PROD_FINAL_COD_SUBPRO", "COD_SUB_PRODUTO" } } },
        { "DESCONTOS_GR_PR",
            { { "PK_DESCONTOS_GR_PR", "CODIGO_CLIENTE" }, { "PK_DESCONTOS_GR_PR", "CODIGO_GRUPO" },
                { "FK_DESCONTOS_GR_PR_CLIE", "CODIGO_CLIENTE" }, { "FK_DESCONTOS_GR_PR_GRUP", "CODIGO_GRUPO" } } },
        { "DOLAR", { { "PK_DOLAR", "CHAVE" } } },
        { "DUP_PAG",
            { { "PK_DUP_PAG", "CHAVE_DUP_PAG" }, { "FK_DUPPAG_CCUSTO", "CCUSTO" },
                { "FK_DUPPAG_FORNECE", "CODIGO_FORNECEDOR" }, { "FK_DUPPAG_CONTAS", "CONTA_PLANO" },
                { "FK_DUPPAG_FILIAIS", "FILIAL" }, { "FK_DUPPAG_BANCO", "NUMERO_BANCO" } } },
        { "DUP_REC",
            { { "PK_DUP_REC", "NUMERO_DUPLIC" }, { "FK_DUPREC_CLIENTES", "CODIGO_CLIENTE" },
                { "FK_DUPREC_BANCOS", "CODIGO_PORTADOR" }, { "FK_DUPREC_FILIAIS", "FILIAL" },
                { "FK_DUPREC_FORMA_PG", "FORMA_PG" } } },
        { "FILIAIS", { { "PK_FILIAIS", "CODIGO" } } },
        { "FORMA_PG_DUPREC", { { "PK_FORMA_PG_DUPREC", "CODIGO" } } },
        { "FORNECE", { { "PK_FORNECE", "CODIGO" } } },
        { "FUNCIONA", { { "PK_FUNCIONA", "CODIGO" }, { "FK_FUNCIONA_FILIAIS", "FILIAL" } } },
        { "FUNCIONA_COMISSAO",
            { { "PK_FUNCIONA_COMISSAO", "CODIGO_FUNCIONA" }, { "PK_FUNCIONA_COMISSAO", "CODIGO_PLANO_PG" },
                { "PK_FUNCIONA_COMISSAO", "ORDEM" }, { "FK_FUNCIONA_COMISSAO_FUNCIONA", "CODIGO_FUNCIONA" },
                { "FK_FUNCIONA_COMISSAO_PLANO_PG", "CODIGO_PLANO_PG" } } },
        { "GR_CLI", { { "PK_GR_CLI", "CODIGO" }, { "FK_GR_CLI_GR_PRECO", "GRUPO_DE_PRECO" } } },
        { "GR_CTA", { { "PK_GR_CTA", "CODIGO" } } },
        { "GR_PRECO", { { "PK_GR_PRECO", "CODIGO" } } },
        { "GR_PROD", { { "PK_GR_PROD", "CODIGO" } } },
        { "GR_SERV", { { "PK_GR_SERV", "CODIGO" } } },
        { "GR_SG_CT", { { "PK_GR_SG_CT", "CODIGO" } } },
        { "INSTRUCAO_BCO", { { "PK_INSTRUCAO_BCO", "CODIGO" } } },
        { "LOTE_CART",
            { { "PK_LOTE_CART", "ORDEM" }, { "FK_LOTECART_ADCART", "CODIGO_ADM" },
                { "FK_LOTECART_FILIAIS", "FILIAL" } } },
        { "MEDIDAS", { { "PK_MEDIDAS", "MEDIDA" } } },
        { "MOV_BANC",
            { { "PK_MOV_BANC", "CHAVE_MOV_BANC" }, { "FK_MOVBANC_CONTAS", "CONTA_PLANO" },
                { "FK_MOVBANC_CTABAN", "NUMERO_CONTA" }, { "FK_MOVBANC_FILIAL", "FILIAL" } } },
        { "NAT_OPER", { { "PK_NAT_OPER", "CODIGO_NATUREZA" } } },
        { "PCO_PROD",
            { { "PK_PCO_PROD", "CHAVE" }, { "FK_PCO_PROD_PRODUTOS", "CODIGO_PRODUTO" },
                { "FK_PCO_PROD_GR_PRECO", "GRUPO_DE_PRECO" } } },
        { "PLANOS_PG", { { "PK_PLANOS_PG", "CODIGO_PLANO" } } },
        { "PRODUTOS",
            { { "PK_PRODUTOS", "CODIGO" }, { "FK_PRODUTOS_FORNECE", "CODIGO_FORNECEDOR" },
                { "FK_PRODUTOS_GRPROD", "CODIGO_GRUPO" }, { "FK_PRODUTOS_SUBGPR", "CODIGO_SUB_GRUPO" },
                { "FK_PRODUTOS_MEDIDA", "MEDIDA" }, { "FK_PRODUTOS_GRCOMISSAO", "CODIGO_GRUPO_COMISSAO" } } },
        { "SERVICOS", { { "PK_SERVICOS", "CODIGO" }, { "FK_SERVICOS_GR_SERV", "CODIGO_GRUPO" } } },
        { "SUBG_CTA", { { "PK_SUBG_CTA", "CODIGO" } } },
        { "SUBG_PR", { { "PK_SUBG_PR", "CODIGO" } } },
        { "SUB_PRODUTO", { { "PK_SUB_PRODUTOS", "CODIGO" }, { "FK_SUB_PRODUTO_FORNECE", "CODIGO_FORNECEDOR" } } },
        { "SUB_PRODUTO_ITENS",
            { { "PK_SUB_PRODUTO_ITENS", "CODIGO_PRODUTO" }, { "PK_SUB_PRODUTO_ITENS", "CODIGO_SUB_PRODUTO" },
                { "FK_SUB_PRODUTO_ITENS_PRODUTOS", "CODIGO_PRODUTO" },
                { "FK_SUB_PRODUTO_ITENS_SUB_PRODUT", "CODIGO_SUB_PRODUTO" } } },
        { "TRANSP", { { "PK_TRANSP", "CODIGO" } } },
        { "TRF_BASIC",
            { { "PK_TRF_BASIC", "CHAVE_TRANSF" }, { "FK_TRFBASIC_DESTINO", "DESTINO" },
                { "FK_TRFBASIC_ORIGEM", "ORIGEM" } } },
        { "TRF_ITENS",
            { { "PK_TRF_ITENS", "CHAVE_TRANSF" }, { "PK_TRF_ITENS", "ORDEM" },
                { "FK_TRFITENS_TRFBASIC", "CHAVE_TRANSF" }, { "FK_TRFITENS_PRODUTOS", "CODIGO_PRODUTO" } } },
        { "TRIBUTOS", { { "PK_TRIBUTOS", "CODIGO" } } },
        { "VALES_FUN",
            { { "PK_VALES_FUN", "NUMERO_VALE" }, { "FK_VALESFUN_FUNCIONA", "CODIGO_FUNCIONARIO" },
                { "FK_VALESFUN_CTA_PLANO", "CONTA_PLANO" }, { "FK_VALESFUN_FILIAIS", "FILIAL" } } },
        { "VEN_BASIC",
            { { "PK_VEN_BASIC", "CHAVE_TABELA" }, { "FK_VENBASIC_ANDA_OS", "ANDA_OS" },
                { "FK_VENBASIC_CLIENTES", "CODIGO_CLIENTE" }, { "FK_VENBASIC_FILIAIS", "FILIAL" } } },
        { "VEN_GRADE",
            { { "PK_VEN_GRADE", "CHAVE_TABELA" }, { "PK_VEN_GRADE", "ORDEM_PRODUTO" },
                { "FK_VENGRADE_ITENS", "CHAVE_TABELA" }, { "FK_VENGRADE_ITENS", "ORDEM_PRODUTO" },
                { "FK_VENGRADE_PRODUTOS", "COD_PRODUTO" } } },
        { "VEN_ITENS",
            { { "PK_VEN_ITENS", "CHAVE_TABELA" }, { "PK_VEN_ITENS", "ORDEM" },
                { "FK_VENITENS_VENBASIC", "CHAVE_TABELA" }, { "FK_VENITENS_PRODUTOS", "CODIGO_PRODUTO" } } },
        { "VEN_NF",
            { { "PK_VEN_NF", "CHAVE_TABELA" }, { "FK_VENNF_VENBASIC", "CHAVE_TABELA" },
                { "FK_VENNF_TRANSPORT", "TRANSPORT_CODIGO" } } },
        { "VEN_ORCA", { { "PK_VEN_ORCA", "CHAVE_TABELA" }, { "FK_VENORCA_VENBASIC", "CHAVE_TABELA" } } },
        { "VEN_PLANO",
            { { "PK_VEN_PLANO", "CHAVE_TABELA" }, { "PK_VEN_PLANO", "ORDEM" },
                { "FK_VENPLANO_VENBASIC", "CHAVE_TABELA" }, { "FK_VENPLANO_PLANOPG", "CODIGO_PLANO" } } },
        { "VEN_SERV",
            { { "PK_VEN_SERV", "CHAVE_TABELA" }, { "PK_VEN_SERV", "ORDEM" }, { "FK_VENSERV_VENBASIC", "CHAVE_TABELA" },
                { "FK_VENSERV_PROD", "CODIGO_PRODUTO" }, { "FK_VENSERV_SERV", "CODIGO_SERVICO" },
                { "FK_VEN_SERV_TEC", "TECNICO" } } },
        { "DUP_REC_PED",
            { { "PK_DUP_REC_PED", "NUMERO_TOT" }, { "PK_DUP_REC_PED", "NUMERO_DUPLIC" },
                { "FK_DUPRECPED_DUPREC", "NUMERO_TOT" } } },
        { "GR_COMISSAO", { { "PK_GR_COMISSAO", "CODIGO" } } },
        { "DUP_PAG_TIPO_PGTO",
            { { "PK_DUP_PAG_TIPO_PGTO", "CHAVE_DUP_PAG" }, { "PK_DUP_PAG_TIPO_PGTO", "ORDEM" },
                { "FK_DUPPAGTIPOPGTO_CHAVE_DUP_PAG", "CHAVE_DUP_PAG" } } },
        { "VEN_EXTRAS", { { "PK_VEN_EXTRAS", "CHAVE_TABELA" }, { "FK_VENEXTRAS_VENBASIC", "CHAVE_TABELA" } } },
    };
    return tabelas;
}

// The same reading on the program's main connection, for the check that Verifica_Estrutura_Banco
// makes.
RestricoesTabela Le_Restricoes_Tabela(const QString& tabela)
{
    return Le_Restricoes_Tabela(tabela, banco());
}

// Joins each constraint to the columns of its index, which gives one row per column: a primary key
// over two columns comes back as two rows. Constraints without an index, such as checks, drop out
// of the join. A table that does not exist gives an empty list and no error, so its first expected
// key is then the one reported as missing.
RestricoesTabela Le_Restricoes_Tabela(const QString& tabela, const QSqlDatabase& db)
{
    QSqlQuery consulta(db);
    // The rows are read once from first to last, so the query need not keep them for going back.
    consulta.setForwardOnly(true);
    // The table name is bound and compared with the name as the engine stores it, which is upper
    // case for tables created without quotes.
    if (!consulta.prepare(
            QStringLiteral(" SELECT    RDB$FIELD_NAME AS NOME_CAMPO,    RDB$CONSTRAINT_NAME AS NOME_RESTRICAO "
                           " FROM    RDB$RELATION_CONSTRAINTS C,    RDB$INDEX_SEGMENTS S "
                           " WHERE    C.RDB$RELATION_NAME = ? AND    S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                           " ORDER BY RDB$CONSTRAINT_NAME, RDB$FIELD_NAME ")))
        throw firebird::erroFirebird(consulta.lastError());
    executar(consulta, { tabela });
    RestricoesTabela linhas;
    while (consulta.next())
        linhas.append({ consulta.value(0).toString(), consulta.value(1).toString() });
    return linhas;
}

// Both names must match on the same row, so a key that exists but covers another column does not
// pass. An empty list answers false.
bool Existe_Restricao_Campo(const RestricoesTabela& linhas, const QString& restricao, const QString& campo)
{
    for (const RestricaoLida& l : linhas) {
        // Looks for the expected name within the one read, with regard to case, because the system
        // tables hold names in fixed-length fields that may arrive padded with blanks. A longer
        // name that holds the expected one therefore matches too.
        if (l.restricao.contains(restricao) && l.campo.contains(campo))
            return true;
    }
    return false;
}

// Gives back the first missing key in the order of the list, or nothing when all are there. It
// shows no message, which lets the backup's proof run it on a restored copy and word the problem
// itself. An error in reading is raised, so an unreadable database is not taken for a complete
// one.
std::optional<FaltaEstrutura> Primeira_Falta_Estrutura(const QSqlDatabase& db)
{
    for (const TabelaVerificada& t : Tabelas_Estrutura_Banco()) {
        const QString tabela = QString::fromLatin1(t.tabela);
        // One query serves all the keys of the table; the loop below compares them in memory.
        const RestricoesTabela linhas = Le_Restricoes_Tabela(tabela, db);
        for (const RestricaoEsperada& r : t.restricoes) {
            if (!Existe_Restricao_Campo(linhas, QString::fromLatin1(r.restricao), QString::fromLatin1(r.campo)))
                return FaltaEstrutura { tabela, QString::fromLatin1(r.restricao), QString::fromLatin1(r.campo) };
        }
    }
    return std::nullopt;
}

// Builds the text from its lines alone and shows nothing, so the same words can go to the message
// box and into the mail.
QString Mensagem_Estrutura_Banco(
    const QString& arquivo, const QString& restricao, const QString& tabela, const QString& campo)
{
    // The first two letters of the key's name decide the wording: PK_CLIENTES is called a primary
    // key, and a name that does not start with PK a foreign key.
    const QString tipo = restricao.left(2).contains(QLatin1String("PK")) ? QStringLiteral("primary key")
                                                                         : QStringLiteral("foreign key");
    const QStringList linhas = {
        QStringLiteral("PRIMARY KEY NAO ENCONTRADA."),
        QString(),
        QStringLiteral("Nao foi encontrado no banco de dados ") + entreAspas(arquivo) + QStringLiteral(", a ") + tipo
            + QLatin1Char(' ') + entreAspas(restricao) + QLatin1Char(' ') + QStringLiteral("da tabela ")
            + entreAspas(tabela) + QStringLiteral(" com referencia ao campo ") + entreAspas(campo)
            + QStringLiteral(". "),
        QString(),
        QStringLiteral("É extramamente recomendável que o Pellurix nao se-"),
        QStringLiteral("ja utilizado até que este problema seja resolvido."),
        QString(),
        QStringLiteral("Esclarecemos que nao damos garantia de quali-"),
        QStringLiteral("dade caso haja persistencia em utilizar o Sistema"),
        QStringLiteral("com este erro, também pode causar perda de dados."),
        QString(),
        QStringLiteral("Entre em contato imediatamente com nossa empresa men-"),
        QStringLiteral("cionando o problema acima."),
        QString(),
        QStringLiteral("Este problema pode ter sido causado por instabili-"),
        QStringLiteral("dade de energia elétrica, mau funcionamento do HD, "),
        QStringLiteral("da fonte, do estabilizador/no-break, da rede local"),
        QStringLiteral("de dados, ou em outra parte física do seu computador."),
    };
    // The lines are joined with the bar that the texts given to ExibeMsg carry elsewhere too; an
    // empty line gives two bars in a row.
    return linhas.join(QLatin1Char('|'));
}

// The user's reply to the box is not passed on; the answer is true in any case.
bool Mostra_Erro_Banco(const QString& texto, const QString& titulo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return true;
}

// Replaces the whole set of hooks at once, so one left empty in the new set is no longer called.
void definirAndamentoEstrutura(AndamentoEstrutura a)
{
    andamento() = std::move(a);
}

// An empty sender turns the support mail off.
void definirEnvioEmailSuporte(EnvioEmailSuporte envio)
{
    envioSuporte() = std::move(envio);
}

// Reads the address from the settings of branch 1. Every error becomes an empty address, because
// this runs while a database problem is being told and must not raise a second one; the caller
// then sends nothing.
QString Email_Suporte_Tecnico()
{
    try {
        return Le_Config_Filial_Silencioso(
            QStringLiteral("TXT"), QStringLiteral("GERAL-EMAIL_SUPORTE_TECNICO"), QStringLiteral("1"), false)
            .trimmed();
    } catch (...) {
        return {};
    }
}

// Answers true whether or not a mail was sent, so the result is no proof of sending.
bool Envia_Email_Suporte(const QString& anexos, const QString& corpo)
{
    const QString destino = Email_Suporte_Tecnico();
    if (destino.isEmpty() || !envioSuporte())
        return true;
    // A failed mail is told by the sending window and never stops the start.
    envioSuporte()(destino, QStringLiteral("MENSAGEM AUTOMÁTICA - SUPORTE-TÉCNICO"), corpo, anexos);
    return true;
}

// False comes from a failed structure update alone. A missing key is told to the user and mailed,
// and the answer is still true, so a caller cannot learn from it that the structure is complete.
// An error while the keys are read is raised.
bool Verifica_Estrutura_Banco()
{
    // The update goes first, so that the keys are compared with the structure it leaves behind; if
    // it fails, nothing is checked.
    if (!Atualiza_Estrutura_Banco())
        return false;
    const QString arquivo = Nome_Arquivo_Banco_Dados();
    const auto& tabelas = Tabelas_Estrutura_Banco();
    const AndamentoEstrutura& progresso = andamento();
    // Each hook is tested by itself, so a caller may set some of them. The size of the list is the
    // total against which the positions below are counted.
    if (progresso.mostrar)
        progresso.mostrar(
            QStringLiteral("Verificando estrutura do banco de dados ") + entreAspas(arquivo), int(tabelas.size()));
    int posicao = 0;
    for (const TabelaVerificada& t : tabelas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        const RestricoesTabela consulta = Le_Restricoes_Tabela(tabela);
        // The position is raised inside the call, so it runs from 1 to the total given above, and
        // it stays at 0 when there is no hook to receive it.
        if (progresso.atualizar)
            progresso.atualizar(
                QStringLiteral("Verificando estrutura do banco de dados tabela: [ ") + tabela + QStringLiteral(" ]"),
                ++posicao);
        // Offers the processor to other threads between tables; it does not run the event loop of
        // this one.
        QThread::yieldCurrentThread();
        for (const RestricaoEsperada& r : t.restricoes) {
            const QString restricao = QString::fromLatin1(r.restricao);
            const QString campo = QString::fromLatin1(r.campo);
            if (Existe_Restricao_Campo(consulta, restricao, campo))
                continue;
            // One text serves both the box and the mail, so the support reads exactly what the
            // user saw.
            const QString texto = Mensagem_Estrutura_Banco(arquivo, restricao, tabela, campo);
            Mostra_Erro_Banco(
                texto, QStringLiteral("ATENÇAO! ERRO NO BANCO DE DADOS (") + entreAspas(arquivo) + QStringLiteral(")"));
            // The empty first argument is the list of attachments.
            Envia_Email_Suporte({}, texto);
            // Closed here as well, since the return below skips the closing after the loop.
            if (progresso.fechar)
                progresso.fechar();
            // The first gap ends the check, so a damaged database brings one message and not one
            // for each missing key.
            return true;
        }
    }
    if (progresso.fechar)
        progresso.fechar();
    return true;
}

// Looks the object up in the system table of its type: 0 is a column of the table, 1 an index of
// the table and 2 a generator. Another type answers false without a query. Names must be given as
// the engine stores them, upper case unless they were created in quotes.
bool Existe_Objeto_Banco(const QString& nome, const QString& tabela, int tipo)
{
    QString sql = QStringLiteral(" select 'SIM' AS EXISTE ");
    QVariantList valores;
    switch (tipo) {
    case 0:
        sql += QStringLiteral(
            " from RDB$RELATION_FIELDS rf  where rf.RDB$RELATION_NAME = ? and rf.RDB$FIELD_NAME = ? ");
        // The table comes first here because the values follow the order of the question marks,
        // not that of the parameters.
        valores = { tabela, nome };
        break;
    case 1:
        sql += QStringLiteral(" FROM RDB$INDICES  where RDB$RELATION_NAME = ? and  RDB$INDEX_NAME = ? ");
        valores = { tabela, nome };
        break;
    case 2:
        // Generators belong to no table, so `tabela` plays no part in this case.
        sql += QStringLiteral(" FROM RDB$GENERATORS  where RDB$GENERATOR_NAME = ? ");
        valores = { nome };
        break;
    default:
        return false;
    }
    // No row means that the object does not exist. A query that did not become active gives the
    // same answer, so false can also mean that the lookup did not run.
    QSqlQuery consulta = Abre_Query(sql, valores);
    return consulta.isActive() && consulta.next()
        && consulta.value(QStringLiteral("EXISTE")).toString() == QLatin1String("SIM");
}

} // namespace pellurix
