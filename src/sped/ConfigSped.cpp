/*
 * Reads, checks and creates the INI file with the taxpayer's and accountant's data for the SPED
 * file. Two constant key tables drive both the blank model that is written and the list of
 * mandatory keys still empty. carregar fills a map keyed by section and key in capitals, valor
 * reads from it, and chavesAPreencher compares it with the tables. Loading has to come before the
 * check, because an object with nothing loaded reports its mandatory keys as empty.
 */
#include "sped/ConfigSped.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/texto/Texto.h"

#include <QFile>
#include <QFileInfo>

namespace pellurix::sped {

namespace {

// One row per key of the file. The comment is written above the key as help for whoever fills it
// in, and must keep its leading semicolon or carregar would not skip it as a comment.
struct ChaveModelo {
    const char* chave;
    const char* comentario; // UTF-8
    bool obrigatoria = false; // a field the layout requires (records 0000, 0005 and 0100)
};

// The order here is the order in the written file and in the list of missing keys. CNPJ and CPF
// are not marked mandatory because either one is enough, which chavesAPreencher tests separately.
constexpr ChaveModelo kChavesContribuinte[] = {
    { "CONTRIB_RAZAO_SOCIAL", ";Razao Social do contribuinte", true },
    { "CONTRIB_NOME_FANTASIA", ";Nome de fantasia associado (do contribuinte):", true },
    { "CONTRIB_CNPJ", ";Número de inscrição da entidade no CNPJ(so Numeros)" },
    { "CONTRIB_CPF", ";Número de inscrição da entidade no CPF(so numeros) DO REPRESENTANTE LEGAL" },
    { "CONTRIB_ENDE_UF", ";Sigla da unidade da federação onde se encontra o contribuinte:", true },
    { "CONTRIB_ENDE_CEP", ";Código de Endereçamento Postal CEP(so numeros) do endereco do contribuinte",
        true },
    { "CONTRIB_ENDE_LOGRADOURO", ";Logradouro e endereço do imóvel onde esta situado o contribuinte", true },
    { "CONTRIB_ENDE_NUMERO",
        ";Número do imóvel (Numero do endereco onde esta situado o contribuinte) - INFORME 0 (zero) quando nao "
        "houver numero" },
    { "CONTRIB_ENDE_COMPL", ";Dados complementares do endereço:" },
    { "CONTRIB_ENDE_BAIRRO", ";Bairro em que o imóvel está situado:", true },
    { "CONTRIB_ENDE_COD_MUN", ";Código do município do domicílio fiscal (do endereco do contribuinte) (tab IBGE)",
        true },
    { "CONTRIB_FONE", ";DDD + Número do telefone(so numeros) do contribuinte" },
    { "CONTRIB_FAX", ";DDD + Número do fax(so numeros)" },
    { "CONTRIB_EMAIL", ";Endereço do correio eletrônico (EMAIL) do contribuinte" },
    { "CONTRIB_IE", ";Inscrição Estadual do contribuinte(so numeros)", true },
    { "CONTRIB_INSC_MUNICIPAL", ";Inscrição Municipal do contribuinte:" },
    { "CONTRIB_SUFRAMA", ";Inscrição da entidade na Suframa" },
    { "CONTRIB_PERFIL", ";Perfil de apresentação do arquivo fiscal: A , B ou C", true },
    { "CONTRIB_TIPO_ATIVID",
        ";Indicador de tipo de atividade: 0 (Industrial ou equiparado a industrial; \"1\"=Outros.", true },
};

// The office's own CNPJ and its address, apart from the municipality code, are optional, while the
// accountant's CPF, CRC and e-mail are required.
constexpr ChaveModelo kChavesContabilista[] = {
    { "CONTAB_NOME", ";Nome do contabilista/escritório:", true },
    { "CONTAB_CPF", ";Número de inscrição no CPF:", true },
    { "CONTAB_CRC", ";Número de inscrição no Conselho Regional dos contabilistas  (EX: 014537-GO)", true },
    { "CONTAB_CNPJ", ";CNPJ do escritório de contabilidade, se houver:" },
    { "CONTAB_ENDE_CEP", ";Código de Endereçamento Postal CEP do contabilista" },
    { "CONTAB_ENDE_LOGRADOURO", ";Logradouro e endereço do imóvel do escritorio do contabilista" },
    { "CONTAB_ENDE_NUMERO",
        ";Número do imóvel onde se encontra o escritorio do contabilista - informe 0 (zero) se nao houver" },
    { "CONTAB_ENDE_COMPL", ";Dados complementares do endereço:" },
    { "CONTAB_ENDE_BAIRRO", ";Bairro em que o imóvel do escritorio do contabilista está situado:" },
    { "CONTAB_FONE", ";DDD + Número do telefone do contabilista" },
    { "CONTAB_FAX", ";DDD + Número do fax do contabilista" },
    { "CONTAB_EMAIL", ";Endereço do correio eletrônico EMAIL do contabilista", true },
    { "CONTAB_ENDE_COD_MUN", ";Código do município do endereco do escritorio do contabilista, conforme tabela IBGE:",
        true },
};

// Taking the array by reference lets the compiler deduce its length, so a row added to a table is
// written with no other change. Values are looked up by key alone, without the section, which
// works because the prefixes CONTRIB_ and CONTAB_ keep the names apart. A key without a value is
// written empty.
template <size_t N>
void escreveSecao(
    QStringList& linhas, const char* secao, const ChaveModelo (&chaves)[N], const QHash<QString, QString>& valores)
{
    linhas << QStringLiteral("[%1]").arg(QLatin1StringView(secao)) << QString();
    for (const ChaveModelo& c : chaves)
        linhas << QString::fromUtf8(c.comentario)
               << QLatin1StringView(c.chave) + QLatin1Char('=') + valores.value(QLatin1StringView(c.chave)) << QString();
}

// A value made of spaces counts as missing. Each entry names its section too, so the user can find
// the key in the file.
template <size_t N>
void vazias(QStringList& faltam, const ConfigSped& config, const char* secao, const ChaveModelo (&chaves)[N])
{
    for (const ChaveModelo& c : chaves) {
        if (c.obrigatoria && config.valor(QLatin1StringView(secao), QLatin1StringView(c.chave)).trimmed().isEmpty())
            faltam << QStringLiteral("[%1] %2").arg(QLatin1StringView(secao), QLatin1StringView(c.chave));
    }
}

} // namespace

// The company's CNPJ, digits alone, is part of the name, so companies sharing one system folder
// keep separate files. The folder is used as a plain prefix and must end with a separator.
QString ConfigSped::caminho()
{
    const QString cnpj = Somente_Digitos(Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Cgc")));
    return sessao().sPastaSistema + QStringLiteral("ConfigSPED_FISCAL_") + cnpj + QStringLiteral(".Ini");
}

bool ConfigSped::carregar(const QString& caminho)
{
    // Cleared before anything can fail, so values of a previously loaded file do not survive a
    // missing or unreadable one.
    m_valores.clear();
    QFile f(plataforma::caminhoLocal(caminho));
    // A missing file returns false, which the caller can answer by creating the model. A file that
    // exists but cannot be opened throws instead, so it is not mistaken for a missing one and
    // overwritten.
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
    QString secao;
    // The file is in Windows-1252, as gravaModeloConfigSped writes it; reading it as UTF-8 would
    // spoil accented names. Splitting at the line feed is enough, since trimming each line removes
    // the carriage return.
    const QStringList linhas = deWin1252(f.readAll()).split(QLatin1Char('\n'));
    for (QString linha : linhas) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            // Section and key names are stored in capitals, so hand-edited files match whatever
            // case was typed.
            secao = linha.mid(1, linha.size() - 2).trimmed().toUpper();
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // The first equals sign splits the line, so a value may contain others. A line without
        // one, or starting with one, is ignored. When a key is repeated in a section, the last
        // value wins. A space right after the sign stays in the value.
        if (igual > 0)
            m_valores.insert(secao + QLatin1Char('/') + linha.left(igual).trimmed().toUpper(), linha.mid(igual + 1));
    }
    return true;
}

// An unknown key and an empty one both give empty text, so callers cannot tell them apart here.
QString ConfigSped::valor(const QString& secao, const QString& chave) const
{
    return m_valores.value(secao.toUpper() + QLatin1Char('/') + chave.toUpper());
}

QStringList ConfigSped::chavesAPreencher() const
{
    QStringList faltam;
    vazias(faltam, *this, "CONTRIBUINTE", kChavesContribuinte);
    // The taxpayer is a company (CNPJ) or a person (CPF): one of the two.
    if (contribuinte(QStringLiteral("CONTRIB_CNPJ")).trimmed().isEmpty()
        && contribuinte(QStringLiteral("CONTRIB_CPF")).trimmed().isEmpty())
        faltam.insert(1, QStringLiteral("[CONTRIBUINTE] CONTRIB_CNPJ (ou CONTRIB_CPF)"));
    // The accountant's keys come after the taxpayer's, following the order of the sections in the
    // file.
    vazias(faltam, *this, "CONTABILISTA", kChavesContabilista);
    return faltam;
}

// The bars separate the lines of the message, and the missing keys are joined with them to stand
// one to a line. criado chooses between the text for a file just created and the one for an
// incomplete file.
QString Mensagem_Config_Sped(const QString& caminho, bool criado, const QStringList& chaves)
{
    const QString nome = QFileInfo(plataforma::caminhoLocal(caminho)).fileName();
    const QString pasta = QFileInfo(plataforma::caminhoLocal(caminho)).absolutePath();
    // Name and folder are filled in by a single arg call, so a percent sign followed by a digit in
    // the name is not taken for a placeholder.
    return (criado ? QStringLiteral("O arquivo de configuração do SPED FISCAL com os dados do CONTRIBUINTE / "
                                    "CONTABILISTA, \"%1\", não existia na pasta do sistema (%2): foi criado agora, "
                                    "vazio.")
                   : QStringLiteral("O arquivo de configuração do SPED FISCAL com os dados do CONTRIBUINTE / "
                                    "CONTABILISTA, \"%1\", na pasta do sistema (%2), tem chaves obrigatórias vazias."))
               .arg(nome, pasta)
        + QStringLiteral("|Preencha no arquivo, conforme orientações do contador do contribuinte, as chaves:|")
        + chaves.join(QLatin1Char('|')) + QStringLiteral("|Depois inicie o SPED novamente.");
}

// Whatever the file held is discarded, including data the user typed in, so this belongs after
// carregar has returned false. Entries of valores whose key is in neither table are not written.
void gravaModeloConfigSped(const QString& caminho, const QHash<QString, QString>& valores)
{
    QStringList linhas;
    escreveSecao(linhas, "CONTRIBUINTE", kChavesContribuinte, valores);
    escreveSecao(linhas, "CONTABILISTA", kChavesContabilista, valores);
    QFile f(plataforma::caminhoLocal(caminho));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Erro(QStringLiteral("Não foi possível criar %1: %2").arg(caminho, f.errorString()));
    // Each line is encoded on its own and closed with CR LF, the usual Windows ending, so the file
    // opens properly in a plain text editor.
    for (const QString& linha : std::as_const(linhas))
        f.write(paraWin1252(linha) + QByteArrayLiteral("\r\n"));
}

} // namespace pellurix::sped
