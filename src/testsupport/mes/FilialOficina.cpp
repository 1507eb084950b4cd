/*
 * Builds a second branch with its own company data, services and clients, and moves the manager's
 * session to it and back. instalarFilialOficina loads the CNAE row and registers the branch from
 * the shop's session, then switches through entrarNaFilial to save the settings, services and
 * clients. The session's branch is the state these steps share: configurarNaTela saves for
 * whichever branch is logged on, so the logon has to come first. Failures come back as text, empty
 * meaning success.
 */
#include "testsupport/mes/FilialOficina.h"

#include "config/CargaConfiguracao.h"
#include "config/GravacaoConfiguracao.h"
#include "finance/cash/FechamentoCaixa.h"
#include "nfse/NFSe.h"
#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/Clientes.h"
#include "registry/people_fiscal_finance/Filiais.h"
#include "services/CadastrosServicos.h"
#include "shared/cadastro/Cadastro.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/seguranca/Senhas.h"
#include "shell/logon/Logon.h"

namespace pellurix::mes {

namespace {

// The password the demo installation gives its principal user.
constexpr auto kSenhaDaInstalacao = "1";

// The workshop's company and NFS-e as typed on its configuration screen: a branch of the shop's company (same
// CNPJ root, so the company's certificate signs for it) in Brasília; lists take the position of the entry.
QList<std::pair<const char*, const char*>> valoresDaOficina()
{
    // Control names are read as Latin-1 and values as UTF-8, so accents belong in the values only.
    return {
        { "C_NomeEmp", "PAPELARIA DO MÊS LTDA - OFICINA" },
        { "C_NomeFant", "OFICINA DO MÊS" },
        { "C_CGC", "11.222.333/0002-62" },
        { "C_Endereco", "SCS QUADRA 2" },
        { "C_Numero", "20" },
        { "C_Bairro", "ASA SUL" },
        { "C_Cidade", "BRASILIA" },
        { "C_CidadeCodigo", "5300108" },
        { "C_UF", "DF" },
        { "C_CEP", "70300-000" },
        { "C_IncEst", "0734567800120" },
        // NFS-e: homologation, RPS series 8, item 14.01 of the service list for the CNAE, ISS at 5 %.
        { "cbAmbienteNFSe", "1" },
        { "edSerieNFSe", "8" },
        { "edNrNFSInicial", "1" },
        { "cbRegime", "0" },
        { "cbCNAE", "6201-5/01" },
        { "cbRamoServico", "14.01" },
        { "edCodTribMun", "140100" },
        { "edISS", "5" },
    };
}

// The workshop's priced services (codes 1 and 2 are the system's).
const struct {
    // Prices are text with a decimal comma, as typed on a screen. The descriptions are read as
    // Latin-1, so they stay without accents.
    const char *codigo, *descricao, *valor;
} kServicosDaOficina[] = { { "10", "FORMATACAO DE COMPUTADOR", "120,00" }, { "11", "LIMPEZA INTERNA", "45,55" },
    { "12", "TROCA DE TELA DE NOTEBOOK", "310,90" } };

QStringList registrarFilial()
{
    try {
        const DefinicaoCadastro filiais = Cadastro_Filiais();
        RegistroCadastro filial { { QStringLiteral("CODIGO"), QString::number(kFilialOficina) },
            { QStringLiteral("NOME"), QStringLiteral("OFICINA DO MÊS - BRASÍLIA") },
            { QStringLiteral("APELIDO"), QStringLiteral("OFICINA") } };
        // A refusal here or in the saving below returns before Clona_Filial, so settings are
        // cloned only to a branch that was registered.
        if (const auto aviso = Valida_Cadastro(filiais, filial, true))
            return { QStringLiteral("filial da oficina recusada: ") + aviso->texto };
        if (const auto aviso = Grava_Cadastro(filiais, filial, true))
            return { QStringLiteral("filial da oficina: ") + aviso->texto };
        // As the branch screen does for a new branch: the shop's settings, rights and tax codes.
        Clona_Filial(kFilialLoja, kFilialOficina);
    } catch (const std::exception& e) {
        return { QStringLiteral("filial da oficina não cadastrada: ") + textoDoErro(e) };
    }
    return {};
}

} // namespace

QStringList configurarNaTela(const QList<std::pair<const char*, const char*>>& valores)
{
    // Starting from the stored configuration keeps each control the list does not name at its
    // present value; for the workshop those are the settings cloned from the shop.
    ValoresTela tela = Carrega_Configuracao();
    for (const auto& [controle, valor] : valores)
        tela.definir(QString::fromLatin1(controle), QString::fromUtf8(valor));
    // Both checks come before the saving, so a refused screen never reaches Grava_Configuracao.
    if (const auto recusa = Verifica_Campos_Configuracao(tela))
        return {
            QStringLiteral("configuração da filial %1 recusada: %2").arg(sessao().iCodigoFilial).arg(recusa->texto)
        };
    if (const auto recusa = Verifica_Linhas_Colunas(tela))
        return {
            QStringLiteral("configuração da filial %1 recusada: %2").arg(sessao().iCodigoFilial).arg(recusa->texto)
        };
    const auto gravacao = Grava_Configuracao(tela, {});
    if (!gravacao.gravado)
        return { QStringLiteral("configuração da filial %1 não gravada: %2")
                     .arg(sessao().iCodigoFilial)
                     .arg(Mensagem_Falha_Bloco(gravacao)) };
    return {};
}

namespace {

QStringList configurarOficina()
{
    return configurarNaTela(valoresDaOficina());
}

QStringList cadastrarServicos()
{
    try {
        const DefinicaoCadastro servicos = Cadastro_Servicos(Codigos_Tributos());
        for (const auto& s : kServicosDaOficina) {
            RegistroCadastro servico { { QStringLiteral("CODIGO"), QString::fromLatin1(s.codigo) },
                { QStringLiteral("DESCRICAO"), QString::fromLatin1(s.descricao) },
                { QStringLiteral("VALOR"), QString::fromLatin1(s.valor) },
                { QStringLiteral("CODIGO_GRUPO"), QStringLiteral("1") },
                { QStringLiteral("CODIGO_TRIBUTO"), QStringLiteral("01") },
                { QStringLiteral("ALIQ_ISSQN"), QStringLiteral("5,00") } };
            // The first refusal ends the loop: if service 11 is refused, 10 has already been saved
            // and 12 is not tried.
            if (const auto aviso = Valida_Cadastro(servicos, servico, true))
                return { QStringLiteral("serviço %1 recusado: %2").arg(QLatin1String(s.descricao), aviso->texto) };
            if (const auto aviso = Grava_Cadastro(servicos, servico, true))
                return { QStringLiteral("serviço %1: %2").arg(QLatin1String(s.descricao), aviso->texto) };
        }
    } catch (const std::exception& e) {
        return { QStringLiteral("serviços não cadastrados: ") + textoDoErro(e) };
    }
    return {};
}

// The municipality's table of the service items each CNAE may bill and their municipal tax codes is reference data
// the program neither ships nor edits: the installation loads the workshop's row of it.
QStringList tabelaCnaeDaPrefeitura()
{
    // Values in the order of the INSERT's columns; the first two are also the key the COUNT looks
    // for. They have to agree with the configured workshop: 6201501 is cbCNAE's 6201-5/01 without
    // punctuation, and 14.01 and 140100 repeat cbRamoServico and edCodTribMun.
    const QVariantList linha { 6201501, QStringLiteral("14.01"), QStringLiteral("MANUTENCAO E REPARACAO"),
        QStringLiteral("140100") };
    try {
        // A row already there ends the step as a success, so running it again adds no duplicate.
        if (Consulta_Valor_SQL(
                QStringLiteral("SELECT COUNT(*) FROM CNAE WHERE CNAE = ? AND ITEM_SERV = ?"), { linha[0], linha[1] })
                .toInt()
            > 0)
            return {};
        UnidadeDeTrabalho unidade;
        Executa_SQL_Comando(
            QStringLiteral("INSERT INTO CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) VALUES (?, ?, ?, ?)"),
            unidade, linha);
        unidade.commit();
    } catch (const std::exception& e) {
        return { QStringLiteral("tabela CNAE da prefeitura não carregada: ") + textoDoErro(e) };
    }
    return {};
}

// The workshop's clients: people of Brasília (the shop's invoices go to companies, its counter to São Paulo).
QStringList cadastrarClientesDaOficina()
{
    const struct {
        const char *pessoa, *nome, *documento;
    } clientes[] = { { "F", "ANA OFICINA SOUZA", "390.533.447-05" }, { "F", "BRUNO OFICINA LIMA", "153.509.460-56" },
        { "F", "CARLA OFICINA MOTA", "274.716.310-58" } };
    QStringList falhas;
    for (const auto& c : clientes) {
        const QString documento = QString::fromLatin1(c.documento);
        // The document identifies the client: one already registered is left as it is and is no
        // failure.
        if (Documento_Cliente_Existe(documento))
            continue;
        RegistroCliente r;
        r.pessoa = QString::fromLatin1(c.pessoa);
        r.nome = QString::fromLatin1(c.nome);
        r.cgcCpf = documento;
        r.endereco = QStringLiteral("SCS QUADRA 5");
        r.numero = QStringLiteral("30");
        r.bairro = QStringLiteral("ASA SUL");
        r.cidade = QStringLiteral("BRASILIA");
        r.codigoCidade = QStringLiteral("5300108");
        r.estado = QStringLiteral("DF");
        r.cep = QStringLiteral("70300-000");
        r.limiteCredito = Decimal(10000);
        r.dataCadastro = plataforma::hoje();
        try {
            Grava_Cliente(r);
        } catch (const std::exception& e) {
            // Unlike the services, a client that fails does not stop the others; each failure is
            // added to the list.
            falhas << QStringLiteral("cliente %1 da oficina não cadastrado: %2").arg(r.nome, textoDoErro(e));
        }
    }
    return falhas;
}

DiaDeCaixa diaDaOficina(const QDate& dia)
{
    // Opening and closing both take their day from here, so the evening closes the same shift and
    // department the morning opened.
    return { dia, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
}

} // namespace

QString trocarSenhaInicialDoGerente()
{
    // Once the password is changed this returns at once, which lets entrarNaFilial call it before
    // every logon.
    if (!Senha_Deve_Ser_Trocada(kGerente))
        return {};
    const QString nova = QLatin1String(kSenhaDoGerente);
    if (Confirma_Mudanca_Senha(QLatin1String(kSenhaDaInstalacao), nova, nova) != ResultadoMudancaSenha::Gravada)
        return QStringLiteral("senha inicial do gerente não trocada");
    return {};
}

QString entrarNaFilial(int filial)
{
    // Has to come before the logon, which uses kSenhaDoGerente: until the change is made, that is
    // not yet the manager's password.
    if (const QString falha = trocarSenhaInicialDoGerente(); !falha.isEmpty())
        return falha;
    if (!Confirma_Logon(PedidoLogon { QLatin1String(kSenhaDoGerente), filial }))
        return QStringLiteral("logon do gerente na filial %1 recusado").arg(filial);
    // An accepted logon is not taken as proof: what follows is saved under the session's branch,
    // so a session left on another one would put the workshop's data there.
    if (sessao().iCodigoFilial != filial)
        return QStringLiteral("o logon na filial %1 deixou a sessão na filial %2")
            .arg(filial)
            .arg(sessao().iCodigoFilial);
    return {};
}

QStringList instalarFilialOficina(const QString& servicosNFSe)
{
    QStringList falhas = tabelaCnaeDaPrefeitura();
    falhas << registrarFilial();
    // Without the CNAE row or the branch there is nothing to log on to or bill with; the session
    // has not left the shop yet.
    if (!falhas.isEmpty())
        return falhas;
    if (const QString falha = entrarNaFilial(kFilialOficina); !falha.isEmpty())
        return { falha };
    // From here to the return logon the session is the workshop's. Failures are gathered instead
    // of returned, so one failed step does not skip the way back.
    falhas << configurarOficina();
    falhas << cadastrarServicos();
    falhas << cadastrarClientesDaOficina();
    nfse::definirArquivoServicosNFSe(servicosNFSe);
    // Runs even after failures above, because the caller goes on in the shop's session; a failed
    // return is added to the list.
    if (const QString falha = entrarNaFilial(kFilialLoja); !falha.isEmpty())
        falhas << falha;
    return falhas;
}

QStringList abrirCaixaOficina(const QDate& dia)
{
    const DiaDeCaixa d = diaDaOficina(dia);
    // The opening takes the day as text, 5 March 2024 being "05/03/2024", while the closing takes
    // the DiaDeCaixa itself.
    if (!Abre_Caixa(d.turno, d.departamento, dia.toString(QStringLiteral("dd/MM/yyyy")), d.operador))
        return { QStringLiteral("caixa da oficina de %1 não aberto").arg(dia.toString(QStringLiteral("dd/MM/yyyy"))) };
    return {};
}

QStringList fecharCaixaOficina(const QDate& dia)
{
    // Any result other than Fechado is reported as the same failure, without telling which one it
    // was.
    if (Fecha_Caixa(diaDaOficina(dia)) != ResultadoFechamento::Fechado)
        return { QStringLiteral("caixa da oficina de %1 não fechado").arg(dia.toString(QStringLiteral("dd/MM/yyyy"))) };
    return {};
}

} // namespace pellurix::mes
