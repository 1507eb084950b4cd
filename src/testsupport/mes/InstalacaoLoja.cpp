#include "testsupport/mes/InstalacaoLoja.h"

#include "config/CargaConfiguracao.h"
#include "config/ConfigNFE_DFX.h"
#include "config/GravacaoConfiguracao.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "platform/Caminhos.h"
#include "registry/people_fiscal_finance/Bancos.h"
#include "shared/cadastro/Cadastro.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace pellurix::mes {

namespace {

// What the owner types on the configuration screen, by control; lists take the position of the entry.
QList<std::pair<const char*, QString>> valoresDaLoja(const PeersLoja& peers)
{
    return {
        // Company (its CNPJ is the demo's, which the certificate carries: the screen keeps it).
        { "C_NomeEmp", QStringLiteral("PAPELARIA DO MÊS LTDA") },
        { "C_NomeFant", QStringLiteral("PAPELARIA DO MÊS") },
        { "C_Endereco", QStringLiteral("RUA DAS FLORES") },
        { "C_Numero", QStringLiteral("100") },
        { "C_Bairro", QStringLiteral("CENTRO") },
        { "C_Cidade", QStringLiteral("SAO PAULO") },
        { "C_CidadeCodigo", QStringLiteral("3550308") },
        { "C_UF", QStringLiteral("SP") },
        { "C_CEP", QStringLiteral("01001-000") },
        { "C_IncEst", QStringLiteral("110042490114") },
        { "C_AliqAprox_TribFederais", QStringLiteral("13,45") },
        { "C_AliqAprox_TribEstaduais", QStringLiteral("17,00") },
        { "C_AliqAprox_TribMunicipais", QStringLiteral("0,00") },
        // Certificate and the environment of the NF-e and NFC-e: production, whose notes the month's SPED takes.
        { "C_Ambiente", QStringLiteral("0") }, // Produção
        { "CB_CRT", QStringLiteral("2") }, // Regime Normal: the shop keeps the SPED Fiscal (EFD ICMS/IPI)
        { "edtSenhaCertificado", QLatin1String(dfe::teste::CertificadosTeste::kSenha) },
        // NFC-e: production, synchronous, series 1 from number 1, automatic contingency, no preview.
        { "C_NFCe_Habilitada", QStringLiteral("S") },
        { "C_NFCe_Ambiente", QStringLiteral("0") },
        { "CB_TipoSincroniaNFC", QStringLiteral("0") },
        { "C_Tipo_De_Contigencia", QStringLiteral("0") },
        { "E_NFCe_Serie_Utilizada", QLatin1String(kSerieNFCe) },
        { "C_NrNFCe", QStringLiteral("1") },
        { "CB_LayoutNFCPadrao", QStringLiteral("0") },
        { "cbOpcoesExtras", QStringLiteral("N") },
        { "chkUsaControleContingencia", QStringLiteral("S") },
        { "CB_TentativasReenvio", QStringLiteral("0") }, // 1 second between attempts
        // NF-e to companies: series 1, synchronous, stock leaves on the invoice; slips over the months a manager
        // may grant.
        { "NfeHabilitada", QStringLiteral("S") },
        { "C_SerieNF", QStringLiteral("1") },
        { "CB_TipoSincroniaNFe", QStringLiteral("0") },
        { "C_BaixarEstNF", QStringLiteral("S") },
        { "C_PrMGer", QStringLiteral("999") },
        // Sender account of the documents' e-mails.
        { "C_EmailEmpresa", peers.usuarioSmtp },
        { "C_NomeExibicao", QStringLiteral("PAPELARIA DO MÊS") },
        { "C_EndDNS", QStringLiteral("127.0.0.1") },
        { "C_PortaSMPT", QString::number(peers.portaSmtp) },
        { "C_NomeContaSMPT", peers.usuarioSmtp },
        { "C_SenhaContaSMPT", peers.senhaSmtp },
        // Bradesco's slips and remittance.
        { "Cod_EmpresaBco", QStringLiteral("1234567") },
        { "C_FinCarteira", QStringLiteral("09") },
        { "C_FinAgencia", QStringLiteral("1234-5") },
        { "C_FinCC", QLatin1String(kContaBancaria) },
        { "C_FinDigitoCC", QLatin1String(kDigitoConta) },
    };
}

} // namespace

QStringList gravarNaConfiguracao(const QList<std::pair<const char*, QString>>& valores)
{
    ValoresTela tela = Carrega_Configuracao();
    for (const auto& [controle, valor] : valores)
        tela.definir(QString::fromLatin1(controle), valor);
    if (const auto recusa = Verifica_Campos_Configuracao(tela))
        return { QStringLiteral("configuração recusada: ") + recusa->texto };
    if (const auto recusa = Verifica_Linhas_Colunas(tela))
        return { QStringLiteral("configuração recusada: ") + recusa->texto };
    const auto gravacao = Grava_Configuracao(tela, {});
    if (!gravacao.gravado)
        return { QStringLiteral("configuração não gravada: ") + Mensagem_Falha_Bloco(gravacao) };
    return {};
}

QStringList cadastrarContaBancaria(const QString& codigoBanco, const QString& nomeBanco, const QString& numeroConta)
{
    try {
        // The installation ships the banks of the own slips: the shop registers its bank only when it is not there.
        if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM BANCOS WHERE CODIGO = ?"), { codigoBanco }).toInt()
            == 0) {
            RegistroCadastro banco { { QStringLiteral("ORDEM"), QString() }, { QStringLiteral("CODIGO"), codigoBanco },
                { QStringLiteral("NOME"), nomeBanco } };
            const DefinicaoCadastro bancos = Cadastro_Bancos();
            if (const auto aviso = Valida_Cadastro(bancos, banco, true))
                return { QStringLiteral("banco recusado: ") + aviso->texto };
            Grava_Cadastro(bancos, banco, true);
        }
        RegistroCadastro conta { { QStringLiteral("CODIGO"), QString() },
            { QStringLiteral("NUMERO_CONTA"), numeroConta }, { QStringLiteral("CODIGO_BANCO"), codigoBanco },
            { QStringLiteral("LIMITE"), QStringLiteral("5.000,00") }, { QStringLiteral("SALDO"), QStringLiteral("0,00") } };
        const DefinicaoCadastro contas = Cadastro_ContasBancarias();
        if (const auto aviso = Valida_Cadastro(contas, conta, true))
            return { QStringLiteral("conta bancária recusada: ") + aviso->texto };
        Grava_Cadastro(contas, conta, true);
    } catch (const std::exception& e) {
        return { QStringLiteral("banco não cadastrado: ") + textoDoErro(e) };
    }
    return {};
}

QString pastaNFCeMes(const QString& pastaMes)
{
    return QDir(pastaMes).filePath(QStringLiteral("NFCe"));
}

QString compartilharPastaFiscal(const QString& pastaMes, const QString& tipo)
{
    // The fiscal files live under the program's folder, which the shop's workstations share: here the
    // month's folder stands for that shared folder.
    const QString daLoja = QDir(pastaMes).filePath(tipo);
    if (!QDir().mkpath(QDir(daLoja).filePath(QStringLiteral("Log20/XmlDestinatario_Filial01"))))
        return QStringLiteral("pasta %1 da loja não criada: %2").arg(tipo, daLoja);
    const QString local = plataforma::caminhoLocal(sessao().sPastaSistema + tipo);
    const QFileInfo existente(local);
    if (existente.isSymLink())
        return {};
    // A folder this workstation wrote before: its files join the shared one, which takes its place.
    if (existente.exists()) {
        QDirIterator arquivos(local, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (arquivos.hasNext()) {
            const QString origem = arquivos.next();
            const QString destino = QDir(daLoja).filePath(QDir(local).relativeFilePath(origem));
            QDir().mkpath(QFileInfo(destino).path());
            if (!QFileInfo::exists(destino) && !QFile::rename(origem, destino))
                return QStringLiteral("arquivo %1 não levado para a pasta %2 da loja").arg(origem, tipo);
        }
        if (!QDir(local).removeRecursively())
            return QStringLiteral("pasta %1 própria não retirada: %2").arg(tipo, local);
    }
    if (!QFile::link(daLoja, local))
        return QStringLiteral("pasta %1 não compartilhada: %2").arg(tipo, local);
    return {};
}

QStringList instalarLoja(const PeersLoja& peers)
{
    QStringList falhas = gravarNaConfiguracao(valoresDaLoja(peers));
    falhas << cadastrarContaBancaria(
        QLatin1String(kCodigoBanco), QStringLiteral("BRADESCO"), QLatin1String(kContaDoRetorno));
    return falhas;
}

QString apontarParaAutoridade(const PeersLoja& peers)
{
    definirAmbienteWebServicesNFe({ peers.tabelaServicosNFe });
    if (!Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal, peers.caAutoridades))
        return QStringLiteral("autoridades confiáveis não gravadas");
    return {};
}

QString prepararEstacaoNFCe(const QString& pastaMes, const PeersLoja& peers)
{
    // The shop's one certificate, the one the tax authority knows; the schemas the program validates with.
    const QString pastaPrograma = plataforma::caminhoLocal(sessao().sPastaSistema);
    // The NF-e files linked, the NFS-e provider's copied into their own folders beside them, as an installation
    // holds them.
    const QDir nfe(QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")));
    const QDir esquemas(QDir(pastaPrograma).filePath(QStringLiteral("Schemas")));
    if (!QDir().mkpath(esquemas.path()))
        return QStringLiteral("pasta Schemas não criada");
    for (const QString& arquivo : nfe.entryList(QDir::Files))
        if (!QFile::link(nfe.filePath(arquivo), esquemas.filePath(arquivo)))
            return QStringLiteral("esquema não ligado em Schemas: ") + arquivo;
    if (!dfe::teste::instalarEsquemasNFSe(esquemas.path()))
        return QStringLiteral("esquemas da NFS-e não copiados para Schemas");
    QDir().mkpath(Pasta_Certificados());
    if (!QFile::copy(peers.certificadoEmpresa, QDir(Pasta_Certificados()).filePath(QStringLiteral("empresa.pfx"))))
        return QStringLiteral("certificado não copiado de ") + peers.certificadoEmpresa;
    // The CSC as the tax authority issued it to the shop.
    const QString csc = Arquivo_CSC_Filial(QStringLiteral("1"));
    try {
        Grava_Config_Ini(csc, QStringLiteral("DANFCE"), QStringLiteral("IdTokenNFCe"), QStringLiteral("000001"));
        Grava_Config_Ini(csc, QStringLiteral("DANFCE"), QStringLiteral("TokenNFCe"),
            QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    } catch (const std::exception& e) {
        return QStringLiteral("CSC não gravado em %1: %2").arg(csc, textoDoErro(e));
    }
    if (const QString falha = apontarParaAutoridade(peers); !falha.isEmpty())
        return falha;
    if (const QString falha = compartilharPastaFiscal(pastaMes, QStringLiteral("NFCe")); !falha.isEmpty())
        return falha;
    pastasFiscais().sPastaNFCeLog20 = sessao().sPastaSistema + QStringLiteral("NFCe\\Log20");
    pastasFiscais().sPastaXmlNFCe = pastasFiscais().sPastaNFCeLog20 + QStringLiteral("\\XmlDestinatario_Filial01");
    return {};
}

} // namespace pellurix::mes
