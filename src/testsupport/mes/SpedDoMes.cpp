/*
 * Produces the month's SPED file and readies what surrounds it. One function adds the production
 * services to the services table, another gives the XML files the dates of their documents, and
 * the last writes the taxpayer's settings and drives the generation from opening to closing.
 * Failures come back as Portuguese texts, and the path of the file is filled in only when the
 * closing succeeds.
 */
#include "testsupport/mes/SpedDoMes.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Win1252.h"
#include "shared/texto/Texto.h"
#include "sped/ConfigSped.h"
#include "sped/GeracaoSped.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace pellurix::mes {

namespace {

// The first date an NF-e, NFC-e, event or voiding carries: its emission, its event or the voiding's receipt.
QDateTime dataDoXmlDoMes(const QByteArray& xml)
{
    // Whichever of the three tags comes first in the text wins; group 2 is its content, such as
    // 2024-05-03T10:15:00-03:00. Without a match the answer is an invalid QDateTime, which the
    // caller tests.
    static const QRegularExpression data(QStringLiteral("<(dhEmi|dhEvento|dhRecbto)>([^<]+)<"));
    const QRegularExpressionMatch achada = data.match(QString::fromUtf8(xml));
    return achada.hasMatch() ? QDateTime::fromString(achada.captured(2), Qt::ISODate) : QDateTime();
}

// The taxpayer (the shop, as day 0 registered it) and its accountant.
bool gravarConfigSpedDoMes()
{
    // The register keeps the number punctuated and the settings file takes bare digits:
    // 12.345.678/0001-90 becomes 12345678000190.
    const QString cnpj = Somente_Digitos(Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC")));
    QFile f(plataforma::caminhoLocal(sped::ConfigSped::caminho()));
    // Opening for writing only truncates the file, so settings from an earlier run do not survive.
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(
        paraWin1252(QStringLiteral("[CONTRIBUINTE]\r\nCONTRIB_RAZAO_SOCIAL=PAPELARIA DO MES LTDA\r\n"
                                   "CONTRIB_CNPJ=%1\r\nCONTRIB_ENDE_UF=SP\r\nCONTRIB_IE=110042490114\r\n"
                                   "CONTRIB_ENDE_COD_MUN=3550308\r\nCONTRIB_PERFIL=A\r\nCONTRIB_TIPO_ATIVID=1\r\n"
                                   "CONTRIB_NOME_FANTASIA=PAPELARIA DO MES\r\nCONTRIB_ENDE_CEP=01001000\r\n"
                                   "CONTRIB_ENDE_LOGRADOURO=RUA DAS FLORES\r\nCONTRIB_ENDE_NUMERO=100\r\n"
                                   "CONTRIB_ENDE_BAIRRO=CENTRO\r\n\r\n[CONTABILISTA]\r\nCONTAB_NOME=CONTADOR DO MES\r\n"
                                   "CONTAB_CPF=12345678909\r\nCONTAB_CRC=1SP123456\r\nCONTAB_ENDE_COD_MUN=3550308\r\n"
                                   "CONTAB_EMAIL=contador@escritorio.test\r\n")
                        .arg(cnpj)));
    // The revenue codes São Paulo gives the ICMS of the period and the ST retained, as the accountant sets them.
    return f.error() == QFileDevice::NoError
        && ConfigGrava(QStringLiteral("SPED-COD_REC_E116"), QStringLiteral("0462"), QStringLiteral("N"))
        && ConfigGrava(QStringLiteral("SPED-COD_REC_E250"), QStringLiteral("0632"), QStringLiteral("N"));
}

} // namespace

QStringList servirProducao(const teste::SefazTeste& sefaz, const QString& tabelaServicos)
{
    // Append keeps the entries already in the table, and the leading line break keeps the new ones
    // from joining its last line.
    QFile tabela(tabelaServicos);
    if (!tabela.open(QIODevice::Append)
        || tabela.write('\n' + sefaz.tabelaServicos(QStringLiteral("SP"), QStringLiteral("P"))) < 0)
        return { QStringLiteral("serviços de produção não gravados em ") + tabelaServicos };
    return {};
}

QStringList datarXmlsDoMes(const QStringList& pastas)
{
    QStringList falhas;
    for (const QString& pasta : pastas) {
        // Links are followed because a workstation's fiscal folder may be a link to the month's
        // shared one, whose files would otherwise be missed.
        QDirIterator it(pasta, { QStringLiteral("*.xml"), QStringLiteral("*.XML") }, QDir::Files,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            QFile arquivo(it.next());
            if (!arquivo.open(QIODevice::ReadWrite))
                continue;
            const QDateTime data = dataDoXmlDoMes(arquivo.readAll());
            // setFileTime needs the file open. Nothing is written to it, so the content stays as
            // it was and closing does not move the time again. An XML without a readable date
            // keeps its own time and is no failure.
            if (data.isValid() && !arquivo.setFileTime(data, QFileDevice::FileModificationTime))
                falhas << QStringLiteral("data de gravação não ajustada em ") + arquivo.fileName();
        }
    }
    return falhas;
}

// The order is fixed: settings first, then the opening, whose totals feed the ICMS computation,
// then the closing that receives it. Each failed step returns at once with arquivo empty.
SpedGerado gerarSpedDoMes(const QDate& inicio, const QDate& fim)
{
    SpedGerado gerado;
    if (!gravarConfigSpedDoMes()) {
        gerado.falhas << QStringLiteral("dados do contribuinte do SPED não gravados");
        return gerado;
    }
    sped::ParametrosSped parametros;
    parametros.dataInicial = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    parametros.dataFinal = fim.toString(QStringLiteral("dd/MM/yyyy"));
    parametros.filial = 1;
    sped::GeracaoSped geracao;
    if (!geracao.iniciar(parametros)) {
        gerado.falhas << QStringLiteral("SPED do mês: a abertura não terminou");
        return gerado;
    }
    sped::ApuracaoIcms apuracao;
    // Only entries 2 and 6 are set here, from the debits and credits totalled by the opening.
    // CalculaCampos_ApuracaoICMS has to run after both are in place and before finalizar takes the
    // result.
    apuracao[2] = geracao.totais().debitos;
    apuracao[6] = geracao.totais().creditos;
    sped::CalculaCampos_ApuracaoICMS(apuracao);
    if (!geracao.finalizar(apuracao)) {
        gerado.falhas << QStringLiteral("SPED do mês: o fechamento não terminou");
        return gerado;
    }
    gerado.arquivo = plataforma::caminhoLocal(sped::GeracaoSped::arquivoSped());
    return gerado;
}

} // namespace pellurix::mes
