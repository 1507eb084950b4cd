/*
 * Works out the folders where documents and downloads are stored and keeps these settings in an
 * ini file. An empty folder setting is filled with a default under the system folder the first
 * time its getter runs, and copying, saving and loading go through the same getters. GetPath adds
 * one level for each item of OrdenacaoPath that yields a name and creates the resulting folder;
 * GetPathDownload only chooses the base and leaves the rest to it. The month and day switches
 * depend on each other, which their setters maintain.
 */
#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/DadosCertificado.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe {

namespace {
// Either kind of slash counts as an ending. An empty text would become a lone backslash, which is
// why pastaPadrao tests for it first.
QString comBarra(const QString& pasta)
{
    return pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('\\');
}

// The default is stored in the caller's field, while the trimming and the final separator affect
// only the returned text: "C:\Sis\Docs" stays in the field and "C:\Sis\Docs\" is returned. A field
// of blanks is not empty, so it gets no default and the result is empty.
QString pastaPadrao(QString& campo, const QString& padrao)
{
    if (campo.isEmpty())
        campo = padrao;
    const QString t = campo.trimmed();
    return t.isEmpty() ? t : comBarra(t);
}

QString logico(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// Text that is not an integer keeps the current value: "true" changes nothing, "0" gives false and
// "2" gives true.
bool lerLogico(const ArquivoIni& ini, const QString& s, const QString& k, bool atual)
{
    bool ok = false;
    const int v = ini.valor(s, k, QString()).trimmed().toInt(&ok);
    return ok ? v != 0 : atual;
}
} // namespace

// The folder name is joined directly to sPastaSistema, which must therefore end in a separator.
QString TArquivosConf::PathSalvar() const
{
    return pastaPadrao(m_pathSalvar, pellurix::sessao().sPastaSistema + QStringLiteral("Docs"));
}

QString TArquivosConf::PathSchemas() const
{
    return pastaPadrao(m_pathSchemas, pellurix::sessao().sPastaSistema + QStringLiteral("Schemas"));
}

// This is a file, so no separator is added. The name is fixed at the first reading and does not
// follow a later change of ResourceName.
QString TArquivosConf::IniServicos() const
{
    if (m_iniServicos.isEmpty())
        m_iniServicos
            = pellurix::sessao().sPastaSistema + configuracoes().WebServices().ResourceName + QStringLiteral(".ini");
    return m_iniServicos;
}

// Days are only separated inside months, so turning months off turns days off too;
// setSepararPorDia keeps the same rule from the other side.
void TArquivosConf::setSepararPorMes(bool valor)
{
    m_porMes = valor;
    if (!valor)
        m_porDia = false;
}

void TArquivosConf::setSepararPorDia(bool valor)
{
    m_porDia = valor;
    if (valor)
        m_porMes = true;
}

// With CNPJ, year, month, day and literal switched on, "C:\Docs\" becomes
// C:\Docs\123\yyyy\MM\dd\NFe for the digits 123 and the literal "NFe".
QString TArquivosConf::GetPath(const QString& pasta, const QString& literal, const QString& cnpj, const QString& ie,
    const QDateTime& data, const QString& modelo)
{
    QString caminho = pasta.isEmpty() ? PathSalvar() : pasta;
    // An order already present wins over the switches. The one built here stays in the member and
    // serves later calls.
    if (OrdenacaoPath.isEmpty()) {
        if (SepararPorCNPJ)
            OrdenacaoPath << TTagOrdenacaoPath::opCNPJ;
        if (SepararPorIE)
            OrdenacaoPath << TTagOrdenacaoPath::opIE;
        if (SepararPorModelo)
            OrdenacaoPath << TTagOrdenacaoPath::opModelo;
        if (SepararPorAno || m_porMes || m_porDia)
            OrdenacaoPath << TTagOrdenacaoPath::opData;
        if (AdicionarLiteral)
            OrdenacaoPath << TTagOrdenacaoPath::opLiteral;
    }
    bool acrescentou = false;
    const auto nivel = [&](const QString& nome) {
        caminho = comBarra(caminho) + nome;
        acrescentou = true;
    };
    TDfxDFe* componente = configuracoes().owner();
    for (const TTagOrdenacaoPath item : std::as_const(OrdenacaoPath)) {
        switch (item) {
        case TTagOrdenacaoPath::opCNPJ: {
            // Without digits in the argument, the certificate's CNPJ is used if there is an owner;
            // if that has none either, the level is left out.
            QString digitos = Somente_Digitos(cnpj);
            if (digitos.isEmpty() && componente)
                digitos = Somente_Digitos(componente->SSL().CertCNPJ());
            if (!digitos.isEmpty())
                nivel(digitos);
            break;
        }
        case TTagOrdenacaoPath::opModelo:
            if (!modelo.isEmpty())
                nivel(modelo);
            else if (componente)
                nivel(componente->GetNomeModeloDFe());
            break;
        case TTagOrdenacaoPath::opData: {
            const QDateTime quando = data.isValid() ? data : plataforma::agora();
            // With the year on, the month is a level of its own; without it, year and month share
            // one level (yyyyMM) so that equal months of different years stay apart.
            if (SepararPorAno) {
                nivel(quando.toString(QStringLiteral("yyyy")));
                if (m_porMes)
                    nivel(quando.toString(QStringLiteral("MM")));
            } else if (m_porMes) {
                nivel(quando.toString(QStringLiteral("yyyyMM")));
            }
            if (m_porMes && m_porDia)
                nivel(quando.toString(QStringLiteral("dd")));
            break;
        }
        case TTagOrdenacaoPath::opLiteral:
            // A base folder that already ends in the literal does not get it twice.
            if (!literal.isEmpty() && !caminho.endsWith(literal))
                nivel(literal);
            break;
        case TTagOrdenacaoPath::opIE:
            if (!Somente_Digitos(ie).isEmpty())
                nivel(Somente_Digitos(ie));
            break;
        case TTagOrdenacaoPath::opNenhum:
            break;
        }
    }
    // The separator is removed only if a level was added; otherwise the base is returned as it
    // came.
    if (acrescentou && (caminho.endsWith(QLatin1Char('\\')) || caminho.endsWith(QLatin1Char('/'))))
        caminho.chop(1);
    plataforma::criarPastas(caminho);
    return caminho;
}

// An empty download folder is set to PathSalvar() and kept, so later changes of that path do not
// move the downloads.
QString TArquivosConf::GetPathDownload(
    const QString& nome, const QString& cnpj, const QString& ie, const QDateTime& data)
{
    if (DownloadDFe.PathDownload.isEmpty())
        DownloadDFe.PathDownload = PathSalvar();
    QString base = DownloadDFe.PathDownload;
    if (DownloadDFe.SepararPorNome && !nome.isEmpty()) {
        QString limpo;
        // Only letters and digits remain, so a separator in the name cannot open another level:
        // "Loja 1/B" becomes "Loja1B".
        for (const QChar c : nome)
            if (c.isLetterOrNumber())
                limpo += c;
        base = comBarra(base) + limpo;
    }
    return GetPath(base, QStringLiteral("Down"), cnpj, ie, data);
}

// The three paths are read through the getters, so empty ones in `o` are filled there as well and
// both objects end up with the same places. Month and day are copied directly, as a pair.
void TArquivosConf::Assign(const TArquivosConf& o)
{
    m_pathSalvar = o.PathSalvar();
    m_pathSchemas = o.PathSchemas();
    m_iniServicos = o.IniServicos();
    Salvar = o.Salvar;
    AdicionarLiteral = o.AdicionarLiteral;
    SepararPorCNPJ = o.SepararPorCNPJ;
    SepararPorIE = o.SepararPorIE;
    SepararPorModelo = o.SepararPorModelo;
    SepararPorAno = o.SepararPorAno;
    m_porMes = o.m_porMes;
    m_porDia = o.m_porDia;
    DownloadDFe = o.DownloadDFe;
    OrdenacaoPath = o.OrdenacaoPath;
}

// The unqualified sessao() gives the ini section; an empty one means nothing is written.
// OrdenacaoPath is not saved, and the keys must match those in LerIni.
void TArquivosConf::GravarIni(ArquivoIni& ini) const
{
    const QString s = sessao();
    if (s.isEmpty())
        return;
    ini.gravar(s, QStringLiteral("PathSalvar"), PathSalvar());
    ini.gravar(s, QStringLiteral("PathSchemas"), PathSchemas());
    ini.gravar(s, QStringLiteral("IniServicos"), IniServicos());
    ini.gravar(s, QStringLiteral("SalvarArq"), logico(Salvar));
    ini.gravar(s, QStringLiteral("AdicionarLiteral"), logico(AdicionarLiteral));
    ini.gravar(s, QStringLiteral("SepararPorCNPJ"), logico(SepararPorCNPJ));
    ini.gravar(s, QStringLiteral("SepararPorIE"), logico(SepararPorIE));
    ini.gravar(s, QStringLiteral("SepararPorModelo"), logico(SepararPorModelo));
    ini.gravar(s, QStringLiteral("SepararPorAno"), logico(SepararPorAno));
    ini.gravar(s, QStringLiteral("SepararPorMes"), logico(m_porMes));
    ini.gravar(s, QStringLiteral("SepararPorDia"), logico(m_porDia));
    ini.gravar(s, QStringLiteral("Download.PathDownload"), DownloadDFe.PathDownload);
    ini.gravar(s, QStringLiteral("Download.SepararPorNome"), logico(DownloadDFe.SepararPorNome));
}

void TArquivosConf::LerIni(const ArquivoIni& ini)
{
    const QString s = sessao();
    if (s.isEmpty())
        return;
    // The current value is passed as the fallback, which also fills in the default when the field
    // is still empty.
    m_pathSalvar = ini.valor(s, QStringLiteral("PathSalvar"), PathSalvar());
    m_pathSchemas = ini.valor(s, QStringLiteral("PathSchemas"), PathSchemas());
    m_iniServicos = ini.valor(s, QStringLiteral("IniServicos"), IniServicos());
    Salvar = lerLogico(ini, s, QStringLiteral("SalvarArq"), Salvar);
    AdicionarLiteral = lerLogico(ini, s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
    SepararPorCNPJ = lerLogico(ini, s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
    SepararPorIE = lerLogico(ini, s, QStringLiteral("SepararPorIE"), SepararPorIE);
    SepararPorModelo = lerLogico(ini, s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
    SepararPorAno = lerLogico(ini, s, QStringLiteral("SepararPorAno"), SepararPorAno);
    // Month goes before day, and both through the setters: a file with month 0 and day 1 ends with
    // both on, because the day setter switches the month back on.
    setSepararPorMes(lerLogico(ini, s, QStringLiteral("SepararPorMes"), m_porMes));
    setSepararPorDia(lerLogico(ini, s, QStringLiteral("SepararPorDia"), m_porDia));
    DownloadDFe.PathDownload = ini.valor(s, QStringLiteral("Download.PathDownload"), DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome
        = lerLogico(ini, s, QStringLiteral("Download.SepararPorNome"), DownloadDFe.SepararPorNome);
}

} // namespace pellurix::dfe
