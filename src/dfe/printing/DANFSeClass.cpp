/*
 * Prepares what an NFS-e printout needs: the provider's data, the PDF's folder and name, the notes
 * to print and the texts of its fields. Data comes from the linked component, where the first
 * loaded note supplies the provider and the folder values, and the configuration fills the
 * provider fields that note leaves empty. PrepararSaida must run before the provider fields are
 * read, since it copies them into this object. The free functions at the end depend only on their
 * arguments and turn values of a note into printable text.
 */
#include "dfe/printing/DANFSeClass.h"

#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/fiscal/TabelasFiscais.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace pellurix::dfe::printing {

namespace {
// Returns a reference to one of its arguments, so the result should be copied, as the callers here
// do, and not kept as a reference.
const QString& primeiroPreenchido(const QString& daNota, const QString& configurado)
{
    return daNota.isEmpty() ? configurado : daNota;
}

// For operations that cannot go on without the component: a missing link becomes a clear exception
// instead of a null access.
nfse::TDfxNFSeX& componenteObrigatorio(nfse::TDfxNFSeX* componente)
{
    if (!componente)
        throw nfse::EDfxNFSeException(QStringLiteral("Componente DfxNFSeX não associado ao DANFSe."));
    return *componente;
}

// The hyphen is dropped before the conversion to a number; a code without digits is passed on as
// 0.
QString cepFormatado(const QString& cep)
{
    return FormatarCEP(SomenteDigitos(cep).toInt());
}
} // namespace

// This class draws nothing itself. A call to one of these four output methods that ends here
// throws, with the operation's name as the message.
void TDfxNFSeXDANFSeClass::VisualizarDANFSe(const TNFSe*)
{
    throw nfse::EDfxNFSeException(QStringLiteral("VisualizarDANFSe"));
}

void TDfxNFSeXDANFSeClass::ImprimirDANFSe(const TNFSe*)
{
    throw nfse::EDfxNFSeException(QStringLiteral("ImprimirDANFSe"));
}

void TDfxNFSeXDANFSeClass::ImprimirDANFSePDF(const TNFSe*)
{
    throw nfse::EDfxNFSeException(QStringLiteral("ImprimirDANFSePDF"));
}

void TDfxNFSeXDANFSeClass::ImprimirDANFSePDF(QIODevice*, const TNFSe*)
{
    throw nfse::EDfxNFSeException(QStringLiteral("ImprimirDANFSePDF"));
}

// Refreshes the provider data from the current configuration and notes. It insists on a linked
// component, whereas PreencherPrestador called alone just returns without one.
void TDfxNFSeXDANFSeClass::PrepararSaida()
{
    nfse::TDfxNFSeX& componente = componenteObrigatorio(DfxNFSe());
    Provedor = componente.Configuracoes().Geral.Provedor;
    PreencherPrestador();
}

void TDfxNFSeXDANFSeClass::PreencherPrestador()
{
    nfse::TDfxNFSeX* componente = DfxNFSe();
    if (!componente)
        return;
    const nfse::TEmitenteConfNFSe& emitente = componente->Configuracoes().Geral.Emitente;
    const nfse::TDadosEmitente& dados = emitente.DadosEmitente;
    // With no note loaded this empty one takes its place, so every field falls back to the
    // configuration. Being static, it can be bound by reference without copying a note.
    static const TNFSe vazia;
    const TNFSe& nota = componente->Notas().Count() > 0 ? componente->Notas().Item(0).NFSe() : vazia;
    const auto& p = nota.Prestador;
    // The choice is made field by field: a note with a name but no phone prints its own name and
    // the configured phone.
    Prestador.RazaoSocial = primeiroPreenchido(p.RazaoSocial, emitente.RazSocial);
    Prestador.CNPJ = primeiroPreenchido(p.Identificacao.CpfCnpj, emitente.CNPJ);
    Prestador.InscricaoMunicipal = primeiroPreenchido(p.Identificacao.InscricaoMunicipal, emitente.InscMun);
    Prestador.InscricaoEstadual = primeiroPreenchido(p.Identificacao.InscricaoEstadual, dados.InscricaoEstadual);
    Prestador.NomeFantasia = primeiroPreenchido(p.NomeFantasia, dados.NomeFantasia);
    Prestador.Endereco = primeiroPreenchido(p.Endereco.Endereco, dados.Endereco);
    Prestador.Numero = primeiroPreenchido(p.Endereco.Numero, dados.Numero);
    Prestador.Complemento = primeiroPreenchido(p.Endereco.Complemento, dados.Complemento);
    Prestador.Bairro = primeiroPreenchido(p.Endereco.Bairro, dados.Bairro);
    Prestador.CEP = primeiroPreenchido(p.Endereco.CEP, dados.CEP);
    Prestador.UF = primeiroPreenchido(p.Endereco.UF, dados.UF);
    Prestador.Municipio = primeiroPreenchido(p.Endereco.xMunicipio, dados.Municipio);
    Prestador.CodigoMunicipio = primeiroPreenchido(p.Endereco.CodigoMunicipio, dados.CodigoMunicipio);
    Prestador.Fone = primeiroPreenchido(p.Contato.Telefone, dados.Telefone);
    Prestador.EMail = primeiroPreenchido(p.Contato.Email, dados.Email);
}

// Applies the folder rules of the component's settings, using the first note's tax number, state
// registration and date. Without a component or notes the folder comes back unchanged.
QString TDfxNFSeXDANFSeClass::MontarPathPDF(const QString& pasta) const
{
    nfse::TDfxNFSeX* componente = DfxNFSe();
    if (!componente || componente->Notas().Count() == 0)
        return pasta;
    const TNFSe& primeira = componente->Notas().Item(0).NFSe();
    TArquivosConf& arquivos = componente->ConfiguracoesDFe().Arquivos();
    const QString literal = arquivos.AdicionarLiteral ? componente->GetNomeModeloDFe() : QString();
    // An invalid date is passed on when the folder is not to follow the issue date.
    const QDateTime data = componente->Configuracoes().Arquivos.EmissaoPathNFSe ? primeira.DataEmissao : QDateTime();
    return arquivos.GetPath(pasta, literal, SomenteDigitos(primeira.Prestador.Identificacao.CpfCnpj),
        SomenteDigitos(primeira.Prestador.Identificacao.InscricaoEstadual), data);
}

// Builds the full PDF path from either the note's number or NomeDocumento. A missing component
// throws in both cases.
QString TDfxNFSeXDANFSeClass::NomeArquivoPDF(const TNFSe& nfse) const
{
    nfse::TDfxNFSeX& componente = componenteObrigatorio(DfxNFSe());
    QString nome;
    QString pasta = PathPDF.trimmed().isEmpty() ? QStringLiteral("pdf") : PathPDF.trimmed();
    if (NomeDocumento.trimmed().isEmpty()) {
        // Only digits make the name, so a note's values never lead the file out of its folder.
        const QString id = componente.GetNumID(&nfse);
        // The empty test is needed because all_of is true for an empty range, which would let a
        // file named just "-nfse.pdf" through.
        if (id.isEmpty() || !std::all_of(id.begin(), id.end(), [](QChar c) { return c.isDigit(); }))
            throw nfse::EDfxNFSeException(QStringLiteral("ID Inválido. Impossível gerar o PDF da NFS-e"));
        nome = id + QStringLiteral("-nfse.pdf");
    } else {
        const QString documento = NomeDocumento.trimmed();
        const QFileInfo info(documento);
        // A name that already holds a folder is taken as the complete path: PathPDF and the folder
        // rules are not applied to it.
        if (documento.contains(QLatin1Char('/')) || documento.contains(QLatin1Char('\\')))
            return plataforma::caminhoLocal(info.suffix().isEmpty() ? documento + QStringLiteral(".pdf") : documento);
        nome = info.suffix().isEmpty() ? documento + QStringLiteral(".pdf") : documento;
    }
    pasta = MontarPathPDF(pasta);
    return QDir::cleanPath(QDir(plataforma::caminhoLocal(pasta)).filePath(nome));
}

// A given note is returned alone; null means all loaded notes. The pointers refer to notes the
// component owns, so the list must not outlive them.
QList<const TNFSe*> TDfxNFSeXDANFSeClass::NotasDoPedido(const TNFSe* nfse) const
{
    if (nfse)
        return { nfse };
    QList<const TNFSe*> notas;
    nfse::TDfxNFSeX& componente = componenteObrigatorio(DfxNFSe());
    for (int i = 0; i < componente.Notas().Count(); ++i)
        notas << &componente.Notas().Item(i).NFSe();
    return notas;
}

QString TituloPDFNFSe(const TNFSe& nfse)
{
    return QStringLiteral("NFSe - ") + nfse.Numero;
}

QString PalavrasChavePDFNFSe(const TNFSe& nfse)
{
    // All values go into a single arg call, so a percent sign followed by a digit inside a name is
    // not taken for a placeholder.
    return QStringLiteral("Número:%1; Data de emissão: %2; Tomador: %3; CNPJ: %4; Valor total: %5")
        .arg(nfse.Numero, nfse.DataEmissao.toString(QStringLiteral("dd/MM/yyyy")), nfse.Tomador.RazaoSocial,
            nfse.Tomador.Identificacao.CpfCnpj, FormatarValor(nfse.Servico.Valores.ValorServicos));
}

// Always returns exactly three lines, so a layout can read them by index. One item "A;B" gives
// "A", "B" and an empty line; lines after the third are dropped.
QStringList LinhasPrefeitura(const QStringList& prefeitura)
{
    QStringList linhas;
    for (const QString& item : prefeitura)
        linhas << item.split(QLatin1Char(';'));
    while (linhas.size() < 3)
        linhas << QString();
    return linhas.mid(0, 3);
}

// Text that is not a number, a negative value or one too large for 64 bits becomes 0.
QString NumeroCanhoto(const QString& numero)
{
    bool ok = false;
    const qint64 valor = numero.trimmed().toLongLong(&ok);
    return ZerosEsquerda(ok && valor > 0 ? valor : 0, 11);
}

// The stub shows the net value, while PalavrasChavePDFNFSe uses the gross value of the services.
QString ResumoCanhoto(const TNFSe& nfse)
{
    return QStringLiteral("Emissão:") + nfse.DataEmissao.toString(QStringLiteral("dd/MM/yy"))
        + QStringLiteral("-Tomador:") + nfse.Tomador.RazaoSocial + QStringLiteral("-Total:")
        + FormatarValor(nfse.Servico.Valores.ValorLiquidoNfse);
}

QString EnderecoTomador(const TNFSe& nfse, const TTomadorConfig& tomador)
{
    const nfse::TEndereco& e = nfse.Tomador.Endereco;
    // Without a street in the note the configured address is used, but the postal code still comes
    // from the note.
    if (e.Endereco.trimmed().isEmpty())
        return tomador.Endereco.trimmed() + QStringLiteral(" - CEP: ") + cepFormatado(e.CEP);
    // State "EX" means an address abroad: the country replaces number, district and postal code,
    // and its name is looked up by code only if the note has none.
    if (e.UF == QLatin1String("EX"))
        return e.Endereco.trimmed() + QStringLiteral(", Pais: ")
            + (e.xPais.trimmed().isEmpty() ? Nome_Pais(e.CodigoPais).trimmed() : e.xPais.trimmed());
    return e.Endereco.trimmed() + QStringLiteral(", ") + e.Numero.trimmed() + QStringLiteral(" - ") + e.Bairro.trimmed()
        + QStringLiteral(" - CEP: ") + cepFormatado(e.CEP);
}

std::pair<QString, QString> IdentificacaoTomador(const TNFSe& nfse)
{
    const nfse::TIdentificacao& id = nfse.Tomador.Identificacao;
    // A foreign tax number takes precedence over CPF or CNPJ.
    if (!id.Nif.isEmpty())
        return { QStringLiteral("NIF:"), id.Nif };
    const QString digitos = SomenteDigitos(id.CpfCnpj);
    if (digitos.isEmpty())
        return { QStringLiteral("CPF/CNPJ:"), QString() };
    // Leading zeros lost on the way are put back: up to 11 digits are filled to 11 as a CPF, more
    // than 11 to 14 as a CNPJ. Ten digits 1234567890 become 01234567890.
    return { QStringLiteral("CPF/CNPJ:"),
        FormatarCNPJouCPF(digitos.size() > 11 ? digitos.rightJustified(14, QLatin1Char('0'))
                                              : digitos.rightJustified(11, QLatin1Char('0'))) };
}

// Uses the base in the note and calculates one only if it is zero while the services have a value.
// Services of 1000, deductions of 100 and an unconditional discount of 50 give 850.
Decimal BaseCalculoDANFSe(const nfse::TValores& valores)
{
    if (!valores.BaseCalculo.isZero() || valores.ValorServicos.isZero())
        return valores.BaseCalculo;
    return valores.ValorServicos - valores.ValorDeducoes - valores.DescontoIncondicionado;
}

// Cancellation is tested first, so a cancelled note in the test environment is stamped as
// cancelled. Any one of the four signs is enough, and a valid production note gets no stamp.
QString CarimboDANFSe(const TNFSe& nfse, bool cancelada, bool producao)
{
    if (cancelada || nfse.NfseCancelamento.DataHora.isValid() || nfse.SituacaoNfse == nfse::snCancelado
        || nfse.StatusRps == nfse::srCancelado)
        return QStringLiteral("NFS-e CANCELADA");
    if (!producao)
        return QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    return {};
}

} // namespace pellurix::dfe::printing
