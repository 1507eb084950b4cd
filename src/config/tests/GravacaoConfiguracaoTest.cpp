#include "config/GravacaoConfiguracao.h"

#include "config/CargaConfiguracao.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace pellurix {
namespace {

class GravacaoConfiguracao : public ConfiguracaoTeste {
protected:
    // A value for every field that differs from its design value and survives the save.
    static QString valorDeTeste(const CampoConfig& c, int n)
    {
        // Stored in another form by design: always unticked, always empty, the NFS-e classification lists,
        // whose entries come from data files, and the workstation's NFC-e printing, kept in its INI (their own
        // tests have them).
        static const QStringList outraForma { QStringLiteral("C_Consultar_Antes_Envio"),
            QStringLiteral("C_NFCe_Certificado"), QStringLiteral("cbRamoServico"), QStringLiteral("cbCNAE"),
            QStringLiteral("cbNBS"), QStringLiteral("rgEmissaoDireta"), QStringLiteral("rgImpressora"),
            QStringLiteral("C_Impressora"),
            // Shown with two decimals; lists keeping only registered instruction codes.
            QStringLiteral("C_FinJurosPorDiaAtraso"), QStringLiteral("C_OutrasDespesas"),
            QStringLiteral("C_SafraJurosPorDia"), QStringLiteral("C_SafraOutrasDespesas"),
            QStringLiteral("C_Tab_Instrucoes_237"), QStringLiteral("C_Tab_Instrucoes_422"),
            QStringLiteral("C_Tab_Instrucoes_001") };
        if (outraForma.contains(c.controle))
            return {};
        // The last entries of these lists store nothing: the first entry does.
        if (c.controle == QLatin1String("C_Tipo_De_Contigencia") || c.controle == QLatin1String("CB_TentativasReenvio"))
            return QStringLiteral("0");
        switch (c.tipo) {
        case Controle::Marca:
            return c.padrao == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S");
        case Controle::Lista:
            return QString::number(c.itens.size() - 1);
        case Controle::ListaEditavel:
            return c.itens.isEmpty() ? QStringLiteral("X%1").arg(n) : c.itens.last();
        case Controle::Texto:
        case Controle::Memo:
            return QString::number(100 + n).right(c.limite > 0 ? c.limite : 3);
        case Controle::Segredo:
        case Controle::Nenhum:
            break;
        }
        return {};
    }
};

TEST_F(GravacaoConfiguracao, CadaValorVoltaComoFoiGravadoNumaFilialNova)
{
    sessao().iCodigoFilial = 2;
    ValoresTela tela = Carrega_Configuracao();
    EXPECT_FALSE(tela.filialTinhaLinhas);
    EXPECT_EQ(tela.valor(QStringLiteral("cbRecPING")), QStringLiteral("S")); // the shared options' design
    int n = 0;
    QHash<QString, QString> esperados;
    for (const CampoConfig* c : Todos_Campos_Config()) {
        const QString valor = valorDeTeste(*c, n++);
        if (valor.isNull())
            continue;
        tela.definir(c->controle, valor);
        esperados.insert(c->controle, valor);
    }
    tela.definir(QStringLiteral("C_DifCx"), QStringLiteral("12,50"));
    // The order layout is one of the files of "Dados\".
    for (const char* nome : { "PEDIDO_MEIA.lay", "PEDIDO_MEIA_2.lay" }) {
        QDir().mkpath(pasta(QStringLiteral("Dados")));
        QFile(pasta(QStringLiteral("Dados/")) + QString::fromLatin1(nome)).open(QIODevice::WriteOnly);
    }
    tela.definir(QStringLiteral("C_LayoutImpressao"), QStringLiteral("PEDIDO_MEIA_2.lay"));
    esperados[QStringLiteral("C_LayoutImpressao")] = QStringLiteral("PEDIDO_MEIA_2.lay");
    esperados[QStringLiteral("C_DifCx")] = QStringLiteral("12,50");
    tela.definir(QStringLiteral("C_SenhaContaSMPT"), QStringLiteral("segredo smtp"));
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    const ResultadoGravacao r = Grava_Configuracao(tela, { {}, QStringLiteral("Pellurix") });
    plataforma::fixarRelogio({});
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();

    const ValoresTela lida = Carrega_Configuracao();
    EXPECT_TRUE(lida.filialTinhaLinhas);
    for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
        EXPECT_EQ(lida.valor(it.key()), it.value()) << it.key().toStdString();
    // The secret is never shown, only noted as stored; the store holds it encrypted.
    EXPECT_EQ(lida.valor(QStringLiteral("C_SenhaContaSMPT")), QString());
    EXPECT_TRUE(lida.segredosGuardados.contains(QStringLiteral("C_SenhaContaSMPT")));
    EXPECT_NE(armazenado(QStringLiteral("GERAL-EMAILSMTP_SENHACONTA"), 2), QStringLiteral("segredo smtp"));

    // The exact keys and forms stored.
    const struct {
        const char* chave;
        int filial;
        const char* valor;
    } linhas[] = {
        { "GERAL-CAIXAPOROPERADOR", 2, "S" },
        { "PEDIDO-FORMAS_PGTO_PADRAO", 2, "DETALHADA" },
        { "PEDIDO-COMECAR_FOCO_TIPO_DOC", 2, "ORC" },
        { "PEDIDO-TIPO_DOCUMENTO", 2, "2" },
        { "GERAL-FORMATO_MOEDA_MONETARIA", 2, "2" },
        { "GERAL-REGISTRAR_AUDITORIA", 2, "N" },
        { "GERAL-DIF_FECH_CAIXA", 2, "12,50" },
        { "GERAL-DATA_DO_SISTEMA", 2, "10/03/2026" },
        { "PEDIDO-MODNEMPPED1", 2, "Sublinhado" },
        { "FTP_ROI-GERAR_ARQUIVO_ROI", 2, "S" },
        { "VERSAO_PELLURIX", 2, "Pellurix" },
        { "EMITIR_RODAPE_RELATORIOS_QUORVAN", 2, "S" },
        { "CLIENTES-FIELD_DEFAULT", 2, "0" },
        // The shared options live on branch 1.
        { "GERAL-RECON_PING", 1, "N" },
        { "GERAL-PERMITE_MULTIPLO_SISTEMAS", 1, "S" },
        { "DATA_ULTIMO_BACKUP", 1, "08/03/2026" },
    };
    for (const auto& l : linhas)
        EXPECT_EQ(armazenado(QString::fromLatin1(l.chave), l.filial), QString::fromUtf8(l.valor)) << l.chave;
    EXPECT_EQ(armazenado(QStringLiteral("GERAL-RECON_PING"), 2), QString());
    EXPECT_TRUE(armazenado(QStringLiteral("GERAL-PAPEL_PAREDE"), 2).endsWith(QStringLiteral("Imagens\\Pell_Pap.png")));
    EXPECT_EQ(
        Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-EmailSMTP_SenhaConta")), QStringLiteral("segredo smtp"));

    // The user's local INI: codes of the lists, not their captions.
    const QStringList ini[] = { { "Imp_Fiscal", "Imp_Fiscal-Impressora", "15" },
        { "Imp_Fiscal", "Imp_Fiscal-Velocidade", "115200" }, { "Imp_Fiscal", "Imp_Fiscal-TIPO_TEF", "DEDICADO" },
        { "Imp_Fiscal", "Imp_Fiscal-Porta", "10" }, { "Imp_Fiscal", "Imp_Fiscal-ECFTEF", "S" },
        { "VisualInterface", "EvXPStyle", "S" }, { "GERAL", "MODELO_GAVETA", "ppEscTexto" } };
    for (const QStringList& l : ini)
        EXPECT_EQ(Le_Valor_Ini(Caminho_Ini_Local(), l[0], l[1]), l[2]) << l[1].toStdString();

    // A blank secret field keeps the stored secret.
    ValoresTela outra = Carrega_Configuracao();
    ASSERT_TRUE(Grava_Configuracao(outra, {}).gravado);
    EXPECT_EQ(
        Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-EmailSMTP_SenhaConta")), QStringLiteral("segredo smtp"));
}

TEST_F(GravacaoConfiguracao, CargaComparaAChaveExataEALinhaPosteriorVence)
{
    executarSql({
        "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9001, 'Empresa-Nome', 'MINUSCULA', "
        "2)",
        "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9002, 'EMPRESA-NUMERO', '10', 2)",
        "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9003, 'EMPRESA-NUMERO', '20', 2)",
        "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9004, "
        "'PEDIDO-COMECAR_FOCO_TIPO_DOC', "
        "'XYZ', 2)",
        "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9005, 'EMPRESA-CGC', '', 2)",
        "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9006, 'GERAL-REGISTRAR_AUDITORIA', "
        "'X', 2)",
    });
    sessao().iCodigoFilial = 2;
    const ValoresTela tela = Carrega_Configuracao();
    EXPECT_EQ(tela.valor(QStringLiteral("C_NomeEmp")), QString());
    EXPECT_EQ(tela.valor(QStringLiteral("C_Numero")), QStringLiteral("20"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_ComecarFocoTipoDoc")), QStringLiteral("1")); // any other code: "Orçamento"
    EXPECT_EQ(tela.valor(QStringLiteral("CB_Registrar_Auditoria")), QStringLiteral("S"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_NomeDocImprePedido")), QStringLiteral("Orçamento(P)"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_Codigo_Prod_Serv_Garcon")), QString());
    EXPECT_TRUE(tela.cnpjInicialPendente);
    EXPECT_FALSE(tela.cnpjBloqueado);

    sessao().iCodigoFilial = 1;
    const ValoresTela demo = Carrega_Configuracao();
    EXPECT_TRUE(demo.cnpjBloqueado);
    EXPECT_FALSE(demo.cnpjInicialPendente);
}

TEST_F(GravacaoConfiguracao, TextoAcimaDeMilCaracteresERecusadoEORestoSegue)
{
    sessao().iCodigoFilial = 2;
    ValoresTela tela = Carrega_Configuracao();
    preencherObrigatorios(tela);
    tela.definir(QStringLiteral("edTesteTermosInsta"), QString(1001, QLatin1Char('X')));
    tela.definir(QStringLiteral("edTestePingIntervaloPing"), QStringLiteral("45"));
    mensagens().responder(RespOK);
    const ResultadoGravacao r = Grava_Configuracao(tela, {});
    EXPECT_TRUE(r.gravado);
    ASSERT_EQ(mensagens().registros().size(), 1);
    // Said in the user's words with the code support finds it by; the routine goes to the log, not to the box.
    const auto& caixa = mensagens().registros()[0];
    EXPECT_EQ(caixa.titulo, QStringLiteral("ERRO GRAVANDO CONFIGURAÇÃO"));
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("limitado a 1000 caracteres"))) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("MSG-29032016184339"))) << caixa.texto.toStdString();
    EXPECT_FALSE(caixa.texto.contains(QStringLiteral("ConfigGrava"))) << caixa.texto.toStdString();
    EXPECT_EQ(armazenado(QStringLiteral("GERAL-TESTE_CON_TERMOS"), 1), QString());
    // The keys after it, and the later blocks, are written.
    EXPECT_EQ(armazenado(QStringLiteral("GERAL-TESTE_CON_INTER_PING"), 1), QStringLiteral("45"));
    EXPECT_EQ(armazenado(QStringLiteral("PEDIDO-NRMAXIMOITENS_NATELA"), 2), QStringLiteral("0"));
}

TEST_F(GravacaoConfiguracao, VerificacoesDosCampos)
{
    const struct {
        const char* controle;
        const char* valor;
        const char* titulo; // empty: passes
    } casos[] = {
        { "C_Cidade", "", "ERRO CIDADE" },
        { "C_CEP", "     -   ", "ERRO CEP" },
        { "C_CEP", "70", "" },
        { "C_UF", "", "ERRO ESTADO" },
        { "C_NomeEmp", "  ", "ERRO NOME DA EMPRESA" },
        { "C_DifCx", "", "ERRO DIFERENÇA MÁX. NO CAIXA" },
        { "C_MoedaExterna", "1,2,3", "ERRO VALOR DA MOEDA EXTERNA" },
        { "C_PrMVen", "0", "" },
        { "C_NrMaximoItens_NaTela", " 12 ", "" },
        { "C_ViasImpressaoPedBobina", "1,5", "ERRO CONFIG" },
        { "C_LinhasAposPedBobina", "", "ERRO NR. DE LINHAS A SALTAR APÓS IMP. PEDIDO BOBINA" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.controle) + "=" + c.valor);
        ValoresTela tela = Carrega_Configuracao();
        preencherObrigatorios(tela);
        tela.definir(QString::fromLatin1(c.controle), QString::fromUtf8(c.valor));
        const auto recusa = Verifica_Campos_Configuracao(tela);
        if (*c.titulo == 0) {
            EXPECT_FALSE(recusa);
        } else {
            ASSERT_TRUE(recusa);
            EXPECT_EQ(recusa->titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(recusa->controle, QString::fromLatin1(c.controle));
        }
    }
}

// A bank's agency, account and digit are checked as its remittance writes them when the screen saves, not at the
// first remittance; a bank left blank is not used.
TEST_F(GravacaoConfiguracao, ContaDoBoletoConferidaAoGravar)
{
    const struct {
        const char* agencia;
        const char* conta;
        const char* digito;
        const char* recusado; // the field refused; empty: passes
    } bradesco[] = {
        { "1234-5", "1234567", "8", "" },
        { "", "", "", "" },
        { "1234", "1234567", "8", "C_FinAgencia" },
        { "12345-6", "1234567", "8", "C_FinAgencia" },
        { "12A4-5", "1234567", "8", "C_FinAgencia" },
        { "1234-5", "12345678", "8", "C_FinCC" },
        { "1234-5", "", "8", "C_FinCC" },
        { "1234-5", "1234567", "12", "C_FinDigitoCC" },
    };
    for (const auto& c : bradesco) {
        SCOPED_TRACE(std::string(c.agencia) + " " + c.conta + " " + c.digito);
        ValoresTela tela = Carrega_Configuracao();
        preencherObrigatorios(tela);
        tela.definir(QStringLiteral("C_FinAgencia"), QString::fromLatin1(c.agencia));
        tela.definir(QStringLiteral("C_FinCC"), QString::fromLatin1(c.conta));
        tela.definir(QStringLiteral("C_FinDigitoCC"), QString::fromLatin1(c.digito));
        const auto recusa = Verifica_Campos_Configuracao(tela);
        if (*c.recusado == 0) {
            EXPECT_FALSE(recusa) << (recusa ? recusa->texto.toStdString() : std::string());
        } else {
            ASSERT_TRUE(recusa);
            EXPECT_EQ(recusa->titulo, QStringLiteral("ERRO CONTA DO BOLETO"));
            EXPECT_EQ(recusa->controle, QString::fromLatin1(c.recusado));
            EXPECT_EQ(recusa->aba, QStringLiteral("Boletas c/ cód. de barras"));
            EXPECT_TRUE(recusa->texto.contains(QStringLiteral("do Bradesco"))) << recusa->texto.toStdString();
        }
    }
    // Safra's agency is its five digits; Banco do Brasil's account digit may be an X.
    ValoresTela tela = Carrega_Configuracao();
    preencherObrigatorios(tela);
    tela.definir(QStringLiteral("C_SafraAgencia"), QStringLiteral("123456"));
    tela.definir(QStringLiteral("C_SafraContaCorrente"), QStringLiteral("12345"));
    tela.definir(QStringLiteral("C_SafraDacContaCorrente"), QStringLiteral("6"));
    ASSERT_TRUE(Verifica_Campos_Configuracao(tela));
    EXPECT_EQ(Verifica_Campos_Configuracao(tela)->controle, QStringLiteral("C_SafraAgencia"));
    tela.definir(QStringLiteral("C_SafraAgencia"), QStringLiteral("0150-1"));
    tela.definir(QStringLiteral("C_BBAgencia"), QStringLiteral("1234-5"));
    tela.definir(QStringLiteral("C_BBContaCorrente"), QStringLiteral("12345"));
    tela.definir(QStringLiteral("C_BBDacContaCorrente"), QStringLiteral("X"));
    EXPECT_FALSE(Verifica_Campos_Configuracao(tela));
}

TEST_F(GravacaoConfiguracao, AuditoriaEAliquotas)
{
    ValoresTela tela = Carrega_Configuracao();
    preencherObrigatorios(tela);
    EXPECT_EQ(Mudanca_Auditoria(tela), MudancaAuditoria::Nenhuma);
    tela.definir(QStringLiteral("CB_Registrar_Auditoria"), QStringLiteral("N"));
    EXPECT_EQ(Mudanca_Auditoria(tela), MudancaAuditoria::Confirmar);
    ConfigGrava(QStringLiteral("Geral-Registrar_Auditoria"), QStringLiteral("N"), QStringLiteral("N"));
    EXPECT_EQ(Mudanca_Auditoria(tela), MudancaAuditoria::Nenhuma);
    tela.definir(QStringLiteral("CB_Registrar_Auditoria"), QStringLiteral("S"));
    EXPECT_EQ(Mudanca_Auditoria(tela), MudancaAuditoria::Religada);

    // A zero rate passes when it is what is stored; changing any rate while one stays at zero does not.
    EXPECT_FALSE(Aliquotas_Exigem_Tecnico(tela));
    tela.definir(QStringLiteral("C_AliqAprox_TribFederais"), QStringLiteral("0,000"));
    EXPECT_TRUE(Aliquotas_Exigem_Tecnico(tela));
    ConfigGrava(QStringLiteral("GERAL-ALIQ_APROX_TRIB_FEDERAIS"), QStringLiteral("0"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("GERAL-ALIQ_APROX_TRIB_ESTADUAIS"), QStringLiteral("12"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("GERAL-ALIQ_APROX_TRIB_MUNICIPAIS"), QStringLiteral("1,000"), QStringLiteral("N"));
    EXPECT_FALSE(Aliquotas_Exigem_Tecnico(tela));
    tela.definir(QStringLiteral("C_AliqAprox_TribMunicipais"), QStringLiteral("2"));
    EXPECT_TRUE(Aliquotas_Exigem_Tecnico(tela));
}

// The demonstration as shipped: the screen accepts its own values (company address, country code, copies of
// the roll print...), and saving the untouched screen leaves every stored value as it was: the closing tab
// keeps its layout.
// A stored value no entry of a list shows is kept by a save that did not touch the field, for every list-backed
// field of the screen (the branch's, branch 1's and the user's INI); a field the user changes stores the entry
// chosen.
TEST_F(GravacaoConfiguracao, ValorGuardadoQueAListaNaoMostraSobreviveAoSalvar)
{
    const QString estranho = QStringLiteral("ZZ9");
    QList<const CampoConfig*> listas;
    std::unique_ptr<ArquivoIni> ini;
    ASSERT_TRUE(Abre_Ini_Local(ini));
    for (const CampoConfig* c : Todos_Campos_Config()) {
        if (c->tipo != Controle::Lista && c->tipo != Controle::ListaEditavel)
            continue;
        listas << c;
        if (c->origem == Origem::IniUsuario)
            ini->gravar(c->secaoIni, c->chave, estranho);
        else
            ASSERT_TRUE(ConfigGrava_Filial(c->chave, estranho, QString(),
                QString::number(c->origem == Origem::Filial1 ? 1 : sessao().iCodigoFilial)));
    }
    ASSERT_TRUE(ini->salvar());
    ASSERT_GT(listas.size(), 20);

    ValoresTela tela = Carrega_Configuracao();
    tela.definir(QStringLiteral("rgIncent"), QStringLiteral("0")); // "Sim"
    ASSERT_TRUE(Grava_Configuracao(tela, {}).gravado);
    for (const CampoConfig* c : listas) {
        const QString guardado = c->origem == Origem::IniUsuario
            ? Le_Valor_Ini(Caminho_Ini_Local(), c->secaoIni, c->chave)
            : armazenado(c->chave.toUpper(), c->origem == Origem::Filial1 ? 1 : sessao().iCodigoFilial);
        EXPECT_EQ(guardado, c->controle == QLatin1String("rgIncent") ? QStringLiteral("S") : estranho)
            << c->controle.toStdString() << " " << c->chave.toStdString();
    }
}

TEST_F(GravacaoConfiguracao, DemonstracaoAceitaESalvarSemMexerNaoMudaNada)
{
    const auto valores = [] {
        QHash<QString, QString> v;
        QSqlQuery q = Executa_Select(
            QStringLiteral("select SECAO_CAMPO, CONTEUDO from CONFIG where FILIAL = 1 order by CHAVE_CONFIG"));
        while (q.next())
            v.insert(q.value(0).toString(), q.value(1).toString());
        return v;
    };
    const QHash<QString, QString> antes = valores();
    const ValoresTela tela = Carrega_Configuracao();
    const std::optional<RecusaConfig> recusa = Verifica_Campos_Configuracao(tela);
    EXPECT_FALSE(recusa) << (recusa ? recusa->texto.toStdString() : std::string());
    EXPECT_FALSE(Aliquotas_Exigem_Tecnico(tela));
    EXPECT_EQ(Mudanca_Auditoria(tela), MudancaAuditoria::Nenhuma);
    ASSERT_TRUE(Grava_Configuracao(tela, {}).gravado);

    // The save stamps the day it ran; every other stored value stays.
    const QHash<QString, QString> depois = valores();
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        if (it.key() != QLatin1String("GERAL-DATA_DO_SISTEMA")) {
            EXPECT_EQ(depois.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(depois.value(QStringLiteral("PEDIDO-FORMAS_PGTO_PADRAO")), QStringLiteral("DETALHADA"));

    // A CEP stored as the blank mask shows as an empty field, which takes the digits typed into it.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Empresa-Cep"), QStringLiteral("     -   "), QStringLiteral("N")));
    EXPECT_EQ(Carrega_Configuracao().valor(QStringLiteral("C_CEP")), QString());
}

} // namespace
} // namespace pellurix
