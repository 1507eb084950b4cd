#include "devices/ApoioImpressoraFiscal.h"

#include "devices/AliquotasDaruma.h"
#include "devices/tests/ImpressoraTeste.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"

#include <QDir>
#include <QFile>

namespace pellurix {
namespace {

class ApoioImpressora : public ComImpressoraSimulada {
protected:
    QString valor(const QString& sql) { return Consulta_Valor_SQL(sql).toString(); }
};

TEST_F(ApoioImpressora, PlanosDePagamentoComoAImpressoraPede)
{
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (100, 'PED', 'PED01-7', 1)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (100, 1, 1, 10)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (100, 2, 4, 20)",
        "UPDATE PLANOS_PG SET INDICE_ECF = '01', NOME_PLANO_JUNTO_AO_ECF = 'DINHEIRO' WHERE CODIGO_PLANO = 1",
    });
    const struct {
        int tipo;
        const char* indice; // of plan 4
        const char* nome;
        const char* falta; // first line of the box; empty: no box, true
    } casos[] = {
        { EcfEpson, "", "CARTAO", "Índice ECF do plano de pagamento deve ser configurado." },
        { EcfEpson, "03", "", "" },
        { EcfBematech, "03", "", "Nome plano junto ao ECF deve ser configurado." },
        { EcfBematech, "", "CARTAO", "" },
        { EcfDaruma, "", "CARTAO", "" },
    };
    for (const auto& c : casos) {
        mensagens().limpar();
        usarImpressora(c.tipo);
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral(
                "UPDATE PLANOS_PG SET INDICE_ECF = '%1', NOME_PLANO_JUNTO_AO_ECF = '%2' WHERE CODIGO_PLANO = 4")
                .arg(QLatin1String(c.indice), QLatin1String(c.nome)),
            QStringLiteral("teste")));
        const bool falta = *c.falta != '\0';
        if (falta)
            mensagens().responder(RespOK);
        EXPECT_EQ(Valida_Planos_Pagamento_ECF(100), !falta) << c.tipo << c.indice << c.nome;
        ASSERT_EQ(mensagens().registros().size(), falta ? 1 : 0);
        if (falta) {
            EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ECF - PLANO DE PAGAMENTO"));
            EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(QString::fromUtf8(c.falta)));
            EXPECT_TRUE(mensagens().registros()[0].texto.endsWith(
                QStringLiteral(" = \"\"|Plano de pagamento: |4 - CARTÃO DE CRÉDITO")));
        }
    }
}

TEST_F(ApoioImpressora, ContadorDeReducoesZPorTipo)
{
    const struct {
        int tipo;
        const char* contador;
        int esperado;
        bool pergunta; // the printer is asked
    } casos[] = {
        { EcfBematech, "0042", 42, true },
        { EcfElgin, "", 0, true },
        { EcfDaruma, "7", 7, true },
        { EcfUrano, "000012", 12, true },
        { EcfEpson, "5", 0, false },
        { EcfBematechContadores, "5", 0, false },
    };
    for (const auto& c : casos) {
        ImpressoraFiscalSimulada& impressora = usarImpressora(c.tipo);
        impressora.definirContadorReducaoZ(QLatin1String(c.contador));
        EXPECT_EQ(getNumContadorReducaoZ(), c.esperado) << c.tipo;
        EXPECT_EQ(impressora.operacoes().contains(QStringLiteral("CONTADOR_Z")), c.pergunta) << c.tipo;
    }
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // No printer: a warning, and 0.
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfNenhuma;
    mensagens().responder(RespOK);
    EXPECT_EQ(getNumContadorReducaoZ(), 0);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("IMPRESSORA CUPOM FISCAL"));
    EXPECT_TRUE(mensagens().registros()[0].texto.endsWith(QStringLiteral(" getNumContadorReducaoZ()")));
}

TEST_F(ApoioImpressora, AliquotasDaDarumaCorrigemOsTributosDaFilial)
{
    executarSql({
        "UPDATE TRIBUTOS SET IMPOSTO = 17 WHERE CODIGO = '01' AND CODIGO_FILIAL = 1",
        "INSERT INTO TRIBUTOS (CODIGO, CODIGO_FILIAL, IMPOSTO) VALUES ('02', 1, 12)",
        "INSERT INTO TRIBUTOS (CODIGO, CODIGO_FILIAL, IMPOSTO) VALUES ('FF', 1, 0)",
        "INSERT INTO TRIBUTOS (CODIGO, CODIGO_FILIAL, IMPOSTO) VALUES ('07', 1, 7)",
    });
    ImpressoraFiscalSimulada& daruma = usarImpressora(EcfDaruma);
    daruma.definirAliquotas(
        { QStringLiteral("01|18,00"), QStringLiteral("02|12,00"), QStringLiteral("F1|0"), QStringLiteral("I1|0") });
    mensagens().responder({ RespOK, RespOK });
    Compara_AliquotasECF_ComBD();
    EXPECT_EQ(valor(QStringLiteral("select IMPOSTO from TRIBUTOS where CODIGO = '01' and CODIGO_FILIAL = 1")),
        QStringLiteral("18"));
    EXPECT_EQ(valor(QStringLiteral("select IMPOSTO from TRIBUTOS where CODIGO = '02' and CODIGO_FILIAL = 1")),
        QStringLiteral("12"));
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("CORREÇAO TRIBUTOS"));
    const auto& faltantes = mensagens().registros()[1];
    EXPECT_EQ(faltantes.titulo, QStringLiteral("CÓDIGOS DE TRIBUTOS/ALÍQUOTAS NAO ENCONTRADAS NO ECF"));
    EXPECT_TRUE(faltantes.texto.contains(QStringLiteral("sao:|07, FF|Para evitar a exclusao de alguns")));

    // Nothing to correct, a missing code outside FF, II, NU: no advice.
    executarSql({ "DELETE FROM TRIBUTOS WHERE CODIGO = 'FF'" });
    mensagens().limpar();
    mensagens().responder(RespOK);
    Compara_AliquotasECF_ComBD();
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("sao:|07|||A nao conclusao")));

    // A printer that tells no rate.
    daruma.definirAliquotas({});
    mensagens().limpar();
    mensagens().responder(RespOK);
    Compara_AliquotasECF_ComBD();
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("LEITURA AUTOMÁTICA DOS TRIBUTOS ECF DARUMA"));

    // Another printer: nothing is asked of it.
    ImpressoraFiscalSimulada& bematech = usarImpressora(EcfBematech);
    mensagens().limpar();
    Compara_AliquotasECF_ComBD();
    EXPECT_TRUE(bematech.operacoes().isEmpty());
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(ApoioImpressora, CpfNoCupomPerguntadoAteSerValido)
{
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (100, 'PED', 'PED01-7', 1)",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CGC_CPF) VALUES (100, '')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (101, 'PED', 'PED01-8', 1)",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CGC_CPF) VALUES (101, '111.444.777-35')",
    });
    const QString tabela = QStringLiteral("VEN_ORCA"), campo = QStringLiteral("CGC_CPF");
    QString documento = QStringLiteral("anterior");

    // "Não": nothing asked further.
    mensagens().responder(RespNao);
    Pergunta_CPF_CNPJ_No_Cupom(100, tabela, campo, documento);
    EXPECT_EQ(documento, QString());

    // An invalid CPF is told and asked again; the valid one is stored punctuated.
    mensagens().responder({ RespSim, RespOK });
    entradas().digitar(QStringLiteral("11144477700"));
    entradas().digitar(QStringLiteral("52998224725"));
    Pergunta_CPF_CNPJ_No_Cupom(100, tabela, campo, documento);
    EXPECT_EQ(documento, QStringLiteral("529.982.247-25"));
    EXPECT_EQ(valor(QStringLiteral("select CGC_CPF from VEN_ORCA where CHAVE_TABELA = 100")), documento);
    ASSERT_EQ(entradas().registros().size(), 2);
    EXPECT_EQ(
        entradas().registros()[0].pedido.titulo, QStringLiteral("INFORME O CPF/CNPJ PARA CONSTAR NO CUPOM FISCAL"));
    EXPECT_EQ(mensagens().registros()[2].titulo, QStringLiteral("ERRO CPF / CNPJ"));

    // Nothing typed: no document, nothing stored.
    executarSql({ "UPDATE VEN_ORCA SET CGC_CPF = NULL WHERE CHAVE_TABELA = 100" });
    mensagens().responder(RespSim);
    entradas().digitar(QString());
    Pergunta_CPF_CNPJ_No_Cupom(100, tabela, campo, documento);
    EXPECT_EQ(documento, QString());
    EXPECT_EQ(valor(QStringLiteral("select CGC_CPF from VEN_ORCA where CHAVE_TABELA = 100")), QString());

    // A CPF already stored: never asked.
    mensagens().limpar();
    entradas().limpar();
    Pergunta_CPF_CNPJ_No_Cupom(101, tabela, campo, documento);
    EXPECT_EQ(documento, QString());
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_TRUE(entradas().registros().isEmpty());
}

TEST_F(ApoioImpressora, ArquivoDaEpsonEUltimoCupomDoUsuario)
{
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Matriz"))));
    ASSERT_FALSE(QFile::exists(ArquivoIni(caminhoIniEpson()).caminhoLocal()));
    EXPECT_TRUE(Cria_Ini_Epson());
    {
        ArquivoIni epson(caminhoIniEpson());
        ASSERT_TRUE(epson.existe());
        const QString secao = QStringLiteral("Impressora_Fiscal_Epson");
        EXPECT_EQ(epson.valor(secao, QStringLiteral("Imp_Fiscal-Velocidade"), {}), QStringLiteral("19200"));
        EXPECT_EQ(epson.valor(secao, QStringLiteral("Imp_Fiscal-LinhasPorItem"), {}), QStringLiteral("1"));
        EXPECT_EQ(epson.valor(secao, QStringLiteral("Imp_Fiscal-CasasDecimaisQuant"), {}), QStringLiteral("2"));
        EXPECT_EQ(epson.valor(secao, QStringLiteral("Imp_Fiscal-CasasDecimaisPreco"), {}), QStringLiteral("2"));
        epson.gravar(secao, QStringLiteral("Imp_Fiscal-Velocidade"), QStringLiteral("9600"));
        ASSERT_TRUE(epson.salvar());
    }
    EXPECT_TRUE(Cria_Ini_Epson());
    EXPECT_EQ(ArquivoIni(caminhoIniEpson())
                  .valor(QStringLiteral("Impressora_Fiscal_Epson"), QStringLiteral("Imp_Fiscal-Velocidade"), {}),
        QStringLiteral("9600"))
        << "the user's settings are kept";

    EXPECT_EQ(Le_Nr_Ultimo_Cupom_Fiscal(), 0);
    ArquivoIni local(Caminho_Ini_Local());
    local.gravar(QStringLiteral("Impressora"), QStringLiteral("NrUltimoCupomFiscal"), QStringLiteral("321"));
    ASSERT_TRUE(local.salvar());
    EXPECT_EQ(Le_Nr_Ultimo_Cupom_Fiscal(), 321);

    EXPECT_EQ(
        Indice_Na_Lista(QStringLiteral("b"), { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b") }), 1);
    EXPECT_EQ(Indice_Na_Lista(QStringLiteral("B"), { QStringLiteral("a"), QStringLiteral("b") }), -1);
}

TEST_F(ApoioImpressora, NumeroDoCupomDaImpressoraDoUsuario)
{
    ImpressoraFiscalSimulada& bematech = usarImpressora(EcfBematech);
    bematech.definirNumeroCupom(1234);
    EXPECT_EQ(ECF_NumeroCupom(), 1234);

    // A type without the number, and no port: 0, the missing port told.
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfBematechContadores;
    EXPECT_EQ(ECF_NumeroCupom(), 0);
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfBematech;
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 0;
    mensagens().responder(RespOK);
    EXPECT_EQ(ECF_NumeroCupom(), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("IMPOSSÍVEL EMITIR CUPOM FISCAL.")));

    // The presentation answers without a printer.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("AA_DEMO-APRESENTACAO"), QStringLiteral("S"), QStringLiteral("N")));
    EXPECT_EQ(ECF_NumeroCupom(), 999998);
    EXPECT_EQ(bematech.operacoes().count(QStringLiteral("NUMERO_CUPOM")), 1);
}

TEST_F(ApoioImpressora, ImpressoraConfiguradaPedePortaETipo)
{
    const struct {
        int porta, tipo;
        bool configurada;
    } casos[] = { { 1, 1, true }, { 10, 12, true }, { 0, 1, false }, { 11, 1, false }, { 1, 0, false } };
    for (const auto& c : casos) {
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = c.porta;
        sessao().ConfigLocalMaq.iTipoImpressoraFiscal = c.tipo;
        EXPECT_EQ(Impressora_Fiscal_Configurada(), c.configurada) << c.porta << " " << c.tipo;
    }
}

} // namespace
} // namespace pellurix
