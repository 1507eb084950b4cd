#include "app/Instalacao.h"

#include "config/LayoutsImpressao.h"
#include "platform/Caminhos.h"
#include "sales/orders/FracaoItem.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Cifra.h"
#include "sped/ConfigSped.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace pellurix {

namespace {
// Copies every schema under `origem` into `destino`, keeping the sub-folders (the NFS-e provider's schemas lie in
// "<provider>/<version>"); a file already there is kept.
void copiarEsquemas(const QString& origem, const QString& destino, const QString& documento)
{
    const QDir pasta(origem);
    QStringList arquivos;
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos << pasta.relativeFilePath(it.next());
    if (arquivos.isEmpty())
        throw Erro(QStringLiteral("Esquemas da ") + documento + QStringLiteral(" não encontrados em ") + origem);
    arquivos.sort();
    for (const QString& arquivo : std::as_const(arquivos)) {
        const QString alvo = QDir(destino).filePath(arquivo);
        QDir().mkpath(QFileInfo(alvo).path());
        if (!QFileInfo::exists(alvo) && !QFile::copy(pasta.filePath(arquivo), alvo))
            throw Erro(
                QStringLiteral("Não foi possível copiar o esquema ") + arquivo + QStringLiteral(" para ") + destino);
    }
}
QHash<QString, QString> spedDemonstracao()
{
    return { { QStringLiteral("CONTRIB_RAZAO_SOCIAL"), QStringLiteral("PELLURIX DEMONSTRAÇÃO LTDA") },
        { QStringLiteral("CONTRIB_NOME_FANTASIA"), QStringLiteral("LOJA MODELO") },
        { QStringLiteral("CONTRIB_CNPJ"), QStringLiteral("11222333000181") },
        { QStringLiteral("CONTRIB_ENDE_UF"), QStringLiteral("DF") },
        { QStringLiteral("CONTRIB_ENDE_CEP"), QStringLiteral("70000000") },
        { QStringLiteral("CONTRIB_ENDE_LOGRADOURO"), QStringLiteral("SCS QUADRA 2 BLOCO A") },
        { QStringLiteral("CONTRIB_ENDE_NUMERO"), QStringLiteral("10") },
        { QStringLiteral("CONTRIB_ENDE_BAIRRO"), QStringLiteral("ASA SUL") },
        { QStringLiteral("CONTRIB_ENDE_COD_MUN"), QStringLiteral("5300108") },
        { QStringLiteral("CONTRIB_IE"), QStringLiteral("0734567800120") },
        { QStringLiteral("CONTRIB_PERFIL"), QStringLiteral("A") },
        { QStringLiteral("CONTRIB_TIPO_ATIVID"), QStringLiteral("1") },
        { QStringLiteral("CONTAB_NOME"), QStringLiteral("ESCRITÓRIO CONTÁBIL DEMONSTRAÇÃO") },
        { QStringLiteral("CONTAB_CPF"), QStringLiteral("11144477735") },
        { QStringLiteral("CONTAB_CRC"), QStringLiteral("012345-DF") },
        { QStringLiteral("CONTAB_ENDE_COD_MUN"), QStringLiteral("5300108") },
        { QStringLiteral("CONTAB_EMAIL"), QStringLiteral("contador@exemplo.com.br") } };
}
} // namespace

QString Prepara_Instalacao(
    const QString& bancoModelo, const QString& pastaEsquemas, const QString& pastaEsquemasNFSe)
{
    const QString pasta = sessao().sPastaSistema;
    if (QFileInfo::exists(plataforma::caminhoLocal(arquivoConfigIB())))
        return {};
    for (const char* sub : { "Banco", "LogPellu", "Matriz", "Imagens", "Dados", "Enviados", "NFe", "NFCe", "NFSe",
             "Remessa\\BancoBrasil", "Remessa\\Bradesco", "Remessa\\Safra" })
        plataforma::criarPastas(pasta + QString::fromLatin1(sub));
    // The system's naming rule for database files ("Zoze" + company + ".DLL"), so the main window has
    // nothing to advise about the demo.
    const QString banco = plataforma::caminhoLocal(pasta + QStringLiteral("Banco/ZozePellurixDemo.DLL"));
    if (!QFileInfo::exists(banco)) {
        if (!QFile::copy(bancoModelo, banco))
            throw Erro(QStringLiteral("Não foi possível copiar o banco de demonstração de ") + bancoModelo);
        QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QString esquemas = plataforma::caminhoLocal(pasta + QStringLiteral("Schemas"));
    if (!pastaEsquemas.isEmpty())
        copiarEsquemas(pastaEsquemas, esquemas, QStringLiteral("NF-e"));
    if (!pastaEsquemasNFSe.isEmpty())
        copiarEsquemas(pastaEsquemasNFSe, esquemas, QStringLiteral("NFS-e"));
    ArquivoIni configIB(arquivoConfigIB());
    configIB.gravar(QStringLiteral("ibConnection"), QStringLiteral("Database"), banco);
    configIB.gravar(QStringLiteral("ibConnection"), QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    // The installation's database password (the embedded engine does not check it; a server does).
    configIB.gravar(
        QStringLiteral("ibConnection"), QStringLiteral("Password"), Cifra_Segredo(QStringLiteral("quintolar")));
    configIB.gravar(QStringLiteral("ibConnection"), QStringLiteral("SQLDialect"), QStringLiteral("3"));
    if (!configIB.salvar())
        throw Erro(QStringLiteral("Não foi possível gravar ") + configIB.caminhoLocal());

    // Support contact line of the main window, by the company's state.
    ArquivoIni contato(pasta + QStringLiteral("ConfigEnderecoQuo.ini"));
    contato.gravar(QStringLiteral("GERAL"), QStringLiteral("ENDERECO_BSB"),
        QStringLiteral("Suporte técnico Pellurix - Brasília/DF"));
    contato.gravar(QStringLiteral("GERAL"), QStringLiteral("ENDERECO_GYN"),
        QStringLiteral("Suporte técnico Pellurix - Goiânia/GO"));
    contato.salvar();

    // This workstation's layout chooser offers the graphic layouts (those that can also go by e-mail as a
    // PDF): a new installation prints an order without a trip through "Mais opções". A workstation that
    // already chose its layouts keeps them.
    if (!Layouts_Oferecidos().contains(true)) {
        for (const LayoutImpressao& layout : Layouts_Impressao())
            Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), kSecaoLayoutsPedido, layout.nome,
                (layout.acoes & AcaoEmail) ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // A pizzeria's fractions, ready to be used and edited.
    Cria_Pizzaria_Ini_Padrao(pasta);

    // The SPED Fiscal's taxpayer and accountant data of the demo company (its CNPJ is the demo database's), filled
    // as an accountant fills them: the demo generates its SPED from the menu as it ships.
    const QString configSped = pasta + QStringLiteral("ConfigSPED_FISCAL_11222333000181.Ini");
    if (!QFileInfo::exists(plataforma::caminhoLocal(configSped)))
        sped::gravaModeloConfigSped(configSped, spedDemonstracao());

    ArquivoIni mysql(arquivoConfigMySQL());
    mysql.gravar(QStringLiteral("OpenMySQL50"), QStringLiteral("HostName"), QStringLiteral("localhost"));
    mysql.gravar(QStringLiteral("OpenMySQL50"), QStringLiteral("Port"), QStringLiteral("3306"));
    mysql.gravar(QStringLiteral("OpenMySQL50"), QStringLiteral("Database"), QStringLiteral("pellurix"));
    mysql.gravar(QStringLiteral("OpenMySQL50"), QStringLiteral("User_Name"), QStringLiteral("root"));
    mysql.gravar(QStringLiteral("OpenMySQL50"), QStringLiteral("Password"), Cifra_Segredo(QStringLiteral("vnix")));
    mysql.gravar(QStringLiteral("OpenMySQL50"), QStringLiteral("AutoCommit"), QStringLiteral("True"));
    mysql.salvar();
    return QStringLiteral("Instalação criada em %1\nBanco de dados de demonstração: %2").arg(pasta, banco);
}

} // namespace pellurix
