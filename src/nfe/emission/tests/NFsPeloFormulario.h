/*
 * Builds NFs through the entry form's own functions, saves them and emits them to the
 * tax-authority double, so tests can compare rows, receivables, stock and XML with expected
 * figures. SetUp seeds the configuration, products and operation nature once per test. A test then
 * resets the stock, gets a note from notaNova and item, or from doPedido, adjusts it and hands it
 * to gravarEEnviar. That call leaves the XML and, for a note not accepted, the progress log in
 * members the assertions read. Configuration and stock carry over between the notes of one test,
 * so a test looping over cases has to set them again for each.
 */
#pragma once

#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/Literais.h"

#include <QString>
#include <functional>

// NFs made as the entry form makes them (products loaded into the item editor and stored by its rule, the
// closing, an order taken over), saved by the save and sent to the tax-authority double.
namespace pellurix::nfe::teste {

class NFsPeloFormulario : public EnvioNFeTeste {
public:
    // The product rows are written from the general to the particular: the first update gives P1,
    // P2 and P3 the same values and the next two override P2 and P3, so their order matters. P3
    // changes only its in-state CST and CFOP and keeps 6.102 for other states.
    void SetUp() override
    {
        EnvioNFeTeste::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so it is
        // tested here before anything uses the database.
        if (HasFatalFailure() || IsSkipped())
            return;
        pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
        // Derived from the folder set just above, for branch 1, the branch gravarEEnviar reads the
        // XML from.
        pastasFiscais().sPastaXmlNFe = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1);
        config(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"));
        config(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"));
        config(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("999"));
        // P1 a national product, P2 an imported one (origin 2), P3 under substitution (CST 10, CFOP 5.403).
        executarSql({ "UPDATE PRODUTOS SET CFOP_PADRAO_PARA_DENTRO = 5.102, CFOP_PADRAO_PARA_FORA = 6.102, "
                      "CODIGO_MERCOSUL = '61091000', CST_PARA_DENTRO = '000', CST_PARA_FORA = '000' WHERE CODIGO "
                      "IN ('P1', 'P2', 'P3')",
            "UPDATE PRODUTOS SET CST_PARA_DENTRO = '200', CST_PARA_FORA = '200' WHERE CODIGO = 'P2'",
            "UPDATE PRODUTOS SET CST_PARA_DENTRO = '010', CFOP_PADRAO_PARA_DENTRO = 5.403 WHERE CODIGO = 'P3'",
            "UPDATE CLIENTES SET CODIGO_CIDADE = '3550308' WHERE CODIGO_CLIENTE = 1",
            "INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME, CLASSIFICACAO, FINALIDADE, APLICACAO, SITUACAO, "
            "EMITE_NF, CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS, INCIDE_FCP, CFOP_RELACIONADO_DENTRO, "
            "CFOP_RELACIONADO_FORA, CFOP_RELACIONADO_EX, CST_ICMS_VALIDACAO, CST_ICMS_SUGESTAO, CSOSN_VALIDACAO, "
            "CSOSN_SUGESTAO) VALUES (5.403, 'SAÍDA', 'VENDA COM SUBSTITUICAO', 'VENDA COM SUBSTITUICAO', 'VENDA', "
            "'REVENDA', 'ATIVO', 'SIM', '01', 0, 0, 0, 5.403, 6.403, 7.102, '|10|30|70|90|', '|10|', '|201|202|', "
            "'|202|')" });
    }

    // Sets an absolute quantity, so every case starts from 100 whatever the previous one sold: one
    // unit of P1 sold then reads 99.
    void estoques()
    {
        executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO IN ('P1', 'P2', 'P3')" });
    }

    // A new NF to a person in the company's state, as the header and recipient pages leave it.
    static NotaEntrada notaNova()
    {
        NotaEntrada nota;
        CabecalhoNF& c = nota.cab;
        c.modoEdicao = QStringLiteral("INCLUINDO");
        AtualizarCampoNumeroNF(nota);
        destinatarioDeTeste(c);
        completarCabecalho(nota);
        nota.wizard.Finalidade = 1;
        // A test that charges freight changes this index to 1 as well as filling st.frete.
        nota.totais.indicePagadorFrete = 5;
        nota.totais.qtdeVolumes = Decimal(1);
        return nota;
    }
    // Overwrites the tax regime, nature and dates, so a test's own values for them go in
    // afterwards. The regime 3 matches the configuration made in SetUp; a test for another regime
    // changes both, as the Simples Nacional case does.
    static void completarCabecalho(NotaEntrada& nota)
    {
        nota.cab.crt = QStringLiteral("3");
        nota.cab.naturezas = QStringList { QStringLiteral("003 - VENDA DE MERCADORIA") };
        nota.cab.indiceNatureza = 0;
        // Taken from the platform clock, so a test that fixes the clock before building the note
        // dates it too.
        nota.cab.dataEmissao = nota.cab.dataSaida = plataforma::hoje();
    }

    // The product typed in the item editor, its quantity and price (and IPI) typed, "Grava Ítem".
    void item(NotaEntrada& nota, const char* codigo, const char* qtde, const char* unitario,
        const char* ipi = nullptr, const std::function<void(NotaEntrada&)>& antes = {})
    {
        // Each call stores an item of its own, even for a product already in the note: three calls
        // with one unit of P1 take the stock from 100 to 97.
        nota.sCodigoItemEmEdicao.clear();
        ProdutoEntrada produto;
        // A failed ASSERT leaves only this method, so the caller checks HasFatalFailure before
        // going on with the note.
        ASSERT_TRUE(Carrega_Dados_Produto(nota, QString::fromLatin1(codigo), produto)) << codigo;
        Prepara_Editor_Do_Produto(nota, produto);
        // Typed values go in after the product has filled the editor. Quantity and price are text
        // with a decimal comma, as a user types them.
        nota.editor.quantidade = QString::fromLatin1(qtde);
        nota.editor.valorUnitario = QString::fromLatin1(unitario);
        if (ipi) {
            nota.editor.aliquotaIPI = d(ipi);
            nota.editor.cstIPI = QStringLiteral("50");
        }
        // Runs last before storing, so it can replace anything set above, such as the CST or the
        // ICMS rate. An empty function is skipped, since calling one throws.
        if (antes)
            antes(nota);
        ASSERT_TRUE(Grava_Item(nota)) << codigo << " " << mensagens().inesperadas().join(QLatin1Char('|')).toStdString();
    }

    // "Gravar F12" past the form's own steps, then the emission: the saved key; the authority's answer in cStat.
    qint64 gravarEEnviar(NotaEntrada& nota, int& cStat)
    {
        // The closing is computed here, so freight, discount and substitution amounts may be set
        // on the note up to this call.
        CalculaFechamentoFormNF(nota, plataforma::hoje());
        // EXPECT, because ASSERT cannot be used in a method that returns a value; after a failed
        // save the emission is still tried.
        EXPECT_TRUE(Valida_Fechamento_E_Grava_Sem_Dialogo(nota, plataforma::hoje()))
            << mensagens().registros().value(mensagens().registros().size() - 1).texto.toStdString();
        PassosEmissaoNFe passos;
        // The pauses of the emission do nothing here, which keeps the tests quick.
        passos.dormir = [](int) {};
        EnvioNF pagina;
        Emite_NFe(pagina, nota.chaveVendaNFe, passos);
        const QString chave
            = ::pellurix::teste::valorSql(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { nota.chaveVendaNFe });
        // An access key has 44 digits. With any other length no status or file is looked up: cStat
        // is 0 and m_xml is empty.
        cStat = chave.size() == 44 ? sefaz->situacao(chave) : 0;
        m_xml = chave.size() == 44 ? lerArquivo(Arquivo_XML_NFe_Filial(1, chave)) : QString();
        // Written only when the note is not accepted, so after an accepted one it still holds the
        // log of an earlier refusal in the same test.
        if (cStat != 100)
            m_andamento = pagina.andamento.join(QLatin1Char('\n'));
        return nota.chaveVendaNFe;
    }
    static QString duplicatas(qint64 chave)
    {
        // The inner query orders the rows before LIST joins them, giving for example 17.04 and
        // then 17.05 for 34.09 in two instalments. A null in any joined field makes the whole
        // entry null, and LIST leaves it out.
        return ::pellurix::teste::valorSql(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || VALOR || ':' || SITUACAO || ':' || VR_NF, ' ') "
                                    "FROM (SELECT * FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? ORDER BY NUMERO_DUPLIC)"),
            { chave });
    }
    static QString estoque(const char* produto)
    {
        return ::pellurix::teste::valorSql(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = ?"),
            { QString::fromLatin1(produto) });
    }
    // An order saved by the order screen: 3 x 25,00 with 7,5 % off (net 69,37), a bank slip plan in two
    // instalments and their open receivables.
    void pedido(qint64 chave)
    {
        // The figures agree with each other: 75.00 less 7.5 % is 69.375, kept as 69.37, and the
        // instalments 34.69 and 34.68 add up to it. The bar separates the commands, so none of
        // them may contain one, not even to concatenate text.
        const QString sql = QStringLiteral(
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
            "DATA_EMISSAO, VR_TOTAL_LIQUIDO, FRETE, DESCONTO_PERCENT, DESCONTO_VALOR) VALUES (%1, 'PED', 'PED01-%1', "
            "1, 1, 1, CURRENT_DATE, 69.37, 0, 7.5, 0)|"
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, CGC_CPF, ENDERECO, NUMERO_ENDE, BAIRRO, CIDADE, ESTADO, "
            "CEP) VALUES (%1, 'JOAO DA SILVA', '123.456.789-09', 'RUA DAS FLORES', '100', 'CENTRO', 'SAO PAULO', "
            "'SP', '01001-000')|"
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
            "SITUACAO_TRIB) VALUES (%1, 1, 'P1', 3, 25, 75, '000')|"
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (%1, 1, 8, "
            "CURRENT_DATE + 30, 34.69)|"
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (%1, 2, 8, "
            "CURRENT_DATE + 60, 34.68)|"
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, NR_NF_OU_PEDIDO, SITUACAO, VALOR) VALUES "
            "('PED01-%1-1', NEXT VALUE FOR GEN_DUP_REC_ORDEM, %1, 'PED01-%1', 'A', 34.69)|"
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, NR_NF_OU_PEDIDO, SITUACAO, VALOR) VALUES "
            "('PED01-%1-2', NEXT VALUE FOR GEN_DUP_REC_ORDEM, %1, 'PED01-%1', 'A', 34.68)")
                                  .arg(chave);
        for (const QString& comando : sql.split(QLatin1Char('|'))) {
            // Holds the bytes while executarSql uses the pointer to them.
            const QByteArray texto = comando.toUtf8();
            executarSql({ texto.constData() });
        }
    }
    // The order taken over into a new NF, its header completed on the recipient page.
    NotaEntrada doPedido(qint64 chave)
    {
        pedido(chave);
        NotaEntrada nota;
        ServicosEmissaoNF servicos;
        // The answer is queued before the takeover asks its question.
        mensagens().responder(RespSim);
        // The key is narrowed to int in the list, so it has to fit one; the tests use 901 and 902.
        EXPECT_TRUE(Recuperar_Pedidos_Marcados(
            nota, servicos, QString::number(chave), QStringLiteral("PED01-%1").arg(chave), { int(chave) }));
        completarCabecalho(nota);
        nota.cab.indiceIndicadorIE = 2;
        nota.cab.numero = QStringLiteral("100");
        return nota;
    }

    // The XML of the last note sent, replaced by each gravarEEnviar.
    QString m_xml;
    QString m_andamento;
};

} // namespace pellurix::nfe::teste
