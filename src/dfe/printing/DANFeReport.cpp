/*
 * Holds the part of the DANFE reports that needs no drawing: the two-sided link to the NF-e
 * component, the PDF folder and file name, and the texts and numbers a layout prints from a note.
 * The print operations throw here, except the cancelled one, which raises a flag and calls
 * ImprimirDANFE, so a layout overrides those it supports. Notes and events are read through DfxNFe
 * at each call instead of being cached. Item texts and values check the item index themselves and
 * give an empty text or zero when it is out of range.
 */
#include "dfe/printing/DANFeReport.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"

#include <QDir>
#include <QFileInfo>

namespace pellurix::dfe::printing {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Guards the accesses to Det[item] below; a note with three items accepts 0 to 2.
bool itemValidoDANFeReport(const TNFe& nfe, int item)
{
    return item >= 0 && item < nfe.Det.Count();
}

// An empty folder stays empty: a lone "/" would mean the root and would hide the "not set" case
// that PastaPDF tests for.
QString comBarraFinal(const QString& pasta)
{
    if (pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta;
    return pasta + u'/';
}

} // namespace

// Trimming comes before the replacement, so a ";" at either end still becomes a separator: " a;b;
// " with " - " gives "a - b - ".
QString TrocarPontoEVirgula(const QString& texto, const QString& separador)
{
    QString t = texto.trimmed();
    return t.replace(u';', separador);
}

// Clears the component's pointer so it does not outlive this object, but only if the component
// still points here and not to another report.
TDfxDFeDANFeReport::~TDfxDFeDANFeReport()
{
    if (DfxNFe && DfxNFe->DANFE() == this)
        DfxNFe->SetDANFE(nullptr);
}

void TDfxDFeDANFeReport::setDfxNFe(nfe::TDfxNFe* componente)
{
    if (componente == DfxNFe)
        return;
    // The new link is stored before either component is told, so should SetDANFE call back with
    // the same component, the test above ends the round trip. The old component is cleared only if
    // it still holds this report.
    nfe::TDfxNFe* anterior = DfxNFe;
    DfxNFe = componente;
    if (anterior && anterior->DANFE() == this)
        anterior->SetDANFE(nullptr);
    if (componente && componente->DANFE() != this)
        componente->SetDANFE(this);
}

// Zero also stands for "no component linked", so loops over the notes need no null test of their
// own.
int TDfxDFeDANFeReport::QuantidadeNotas() const
{
    return DfxNFe ? DfxNFe->NotasFiscais().Count() : 0;
}

// Needs a linked component and an index below QuantidadeNotas(); neither is checked here, so
// callers test the count first.
const TNFe& TDfxDFeDANFeReport::Nota(int indice) const
{
    return DfxNFe->NotasFiscais().Items(indice).NFe;
}

void TDfxDFeDANFeReport::setPathPDF(const QString& caminho)
{
    const QString c = caminho.trimmed();
    const QFileInfo info(c);
    // The text counts as a file only with an extension and no final separator: "saida/nota.pdf"
    // gives folder "saida/" and name "nota.pdf". A folder with a dot in its last part must
    // therefore be written with a final separator.
    if (!c.isEmpty() && !c.endsWith(u'/') && !c.endsWith(u'\\') && !info.suffix().isEmpty()) {
        m_nomeDocumento = info.fileName();
        m_pathPDF = comBarraFinal(info.path());
        return;
    }
    // A plain folder leaves the document name as it was; an empty one brings back the default
    // folder in PastaPDF.
    m_pathPDF = comBarraFinal(c);
}

void TDfxDFeDANFeReport::setNomeDocumento(const QString& nome)
{
    const QString n = nome.trimmed();
    // A blank name returns to naming by document id; the folder is kept.
    if (n.isEmpty()) {
        m_nomeDocumento.clear();
        return;
    }
    const QFileInfo info(n);
    // The folder changes only when the name carries one: "saida/nota" sets "saida/" and
    // "nota.pdf", while "nota" keeps the current folder. Any extension suppresses the added
    // ".pdf", so "nota.v2" stays as it is.
    if (n.contains(u'/') || n.contains(u'\\'))
        m_pathPDF = comBarraFinal(info.path());
    m_nomeDocumento = info.suffix().isEmpty() ? info.fileName() + QStringLiteral(".pdf") : info.fileName();
}

// The list only grows here; an operation has to call LimparArquivoPDF first or the files of the
// previous one remain in it.
void TDfxDFeDANFeReport::AcrescentarArquivoPDF(const QString& arquivo)
{
    m_arquivoPDF = m_arquivoPDF.isEmpty() ? arquivo : m_arquivoPDF + kCRLF + arquivo;
}

// NomeClasse is virtual, so the message names the layout that lacks the operation, provided it
// overrides that method.
void TDfxDFeDANFeReport::NaoImplementado(const QString& operacao) const
{
    throw nfe::EDfxNFeException(operacao + QStringLiteral(" não implementado em: ") + NomeClasse());
}

void TDfxDFeDANFeReport::SemStream()
{
    throw nfe::EDfxNFeException(QStringLiteral("AStream precisa estar definido"));
}

void TDfxDFeDANFeReport::ImprimirDANFE(const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirDANFE"));
}

void TDfxDFeDANFeReport::ImprimirDANFECancelado(const TNFe* nfe)
{
    // The destructor lowers the flag, so it is reset even when ImprimirDANFE throws; otherwise the
    // next normal print would still be marked as cancelled.
    struct Marca {
        bool& flag;
        explicit Marca(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~Marca() { flag = false; }
    } marca(Cancelada);
    ImprimirDANFE(nfe);
}

void TDfxDFeDANFeReport::ImprimirDANFEResumido(const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEResumido"));
}
void TDfxDFeDANFeReport::ImprimirDANFEPDF(const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEPDF"));
}
void TDfxDFeDANFeReport::ImprimirDANFEPDF(QIODevice*, const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEPDF"));
}
void TDfxDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TDfxDFeDANFeReport::ImprimirDANFEResumidoPDF(QIODevice*, const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TDfxDFeDANFeReport::ImprimirEVENTO(const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirEVENTO"));
}
void TDfxDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirEVENTOPDF"));
}
void TDfxDFeDANFeReport::ImprimirEVENTOPDF(QIODevice*, const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirEVENTOPDF"));
}
void TDfxDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirINUTILIZACAO"));
}
void TDfxDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF"));
}
void TDfxDFeDANFeReport::ImprimirINUTILIZACAOPDF(QIODevice*, const TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF"));
}

QString TDfxDFeDANFeReport::FormatarQuantidade(const Decimal& valor, bool sempreDecimais) const
{
    // With sempreDecimais false a whole value skips both mask and decimal count: 5.00 gives "5",
    // while 2.5 goes on to the formats below.
    if (!sempreDecimais && valor == Decimal(valor.parteInteira()))
        return QString::number(valor.parteInteira());
    if (CasasDecimais.Formato == TDetFormato::tdetMascara)
        return FormatarValor(valor, CasasDecimais.MaskqCom);
    // The count becomes a mask: 3 gives ",0.000". Zero has its own mask, since the general form
    // would end in a bare point.
    const int casas = CasasDecimais.qCom();
    return FormatarValor(valor, casas == 0 ? QStringLiteral("0") : QStringLiteral(",0.") + QString(casas, u'0'));
}

QString TDfxDFeDANFeReport::FormatarValorUnitario(const Decimal& valor) const
{
    if (CasasDecimais.Formato == TDetFormato::tdetMascara)
        return FormatarValor(valor, CasasDecimais.MaskvUnCom);
    // Same rule as for quantities, but TCasasDecimais allows up to ten decimals here instead of
    // four.
    const int casas = CasasDecimais.vUnCom();
    return FormatarValor(valor, casas == 0 ? QStringLiteral("0") : QStringLiteral(",0.") + QString(casas, u'0'));
}

QString TDfxDFeDANFeReport::FormatarAliquota(const Decimal& valor) const
{
    if (CasasDecimais.Formato == TDetFormato::tdetMascara)
        return FormatarValor(valor, CasasDecimais.MaskAliquota);
    const int casas = CasasDecimais.Aliquota();
    return FormatarValor(valor, casas == 0 ? QStringLiteral("0") : QStringLiteral(",0.") + QString(casas, u'0'));
}

QString TDfxDFeDANFeReport::SeparadorDetalhamentos() const
{
    return QuebraLinhaEmDetalhamentos ? kCRLF : QStringLiteral(" - ");
}

QString TDfxDFeDANFeReport::TextoCodigoProduto(const QString& cEAN, const QString& cProd) const
{
    // "SEM GTIN" is the NF-e marker for a product without a barcode, so it falls back to the
    // product code just as an empty value does.
    const QString ean = cEAN.trimmed();
    if (ImprimeCodigoEan && !ean.isEmpty() && ean != QStringLiteral("SEM GTIN"))
        return ean;
    return cProd.trimmed();
}

QString TDfxDFeDANFeReport::TextoNomeEmitente(const QString& xNome, const QString& xFant) const
{
    return ImprimeNomeFantasia && !xFant.isEmpty() ? xFant : xNome;
}

QString TDfxDFeDANFeReport::TextoUnidades(const QString& uCom, const QString& uTrib) const
{
    // The commercial value goes first and the taxable one second, as in the quantities and unit
    // values. Each text drops its second line by its own test: an empty unit here, a value not
    // above zero there.
    const QString trib = uTrib.trimmed();
    return trib.isEmpty() ? uCom.trimmed() : uCom.trimmed() + kCRLF + trib;
}

QString TDfxDFeDANFeReport::TextoQuantidades(const Decimal& qCom, const Decimal& qTrib) const
{
    QString t = FormatarQuantidade(qCom);
    if (qTrib > Decimal(0))
        t += kCRLF + FormatarQuantidade(qTrib);
    return t;
}

QString TDfxDFeDANFeReport::TextoValoresUnitarios(const Decimal& vUnCom, const Decimal& vUnTrib) const
{
    QString t = FormatarValorUnitario(vUnCom);
    if (vUnTrib > Decimal(0))
        t += kCRLF + FormatarValorUnitario(vUnTrib);
    return t;
}

QString TDfxDFeDANFeReport::TextoInfAdFisco(const TNFe& nfe) const
{
    QString t = nfe.InfAdic.infAdFisco;
    // Adds the separator only when complementary information exists and the text does not already
    // end in ";": "ABC" becomes "ABC; ", "ABC;" stays.
    if (!nfe.InfAdic.infCpl.isEmpty() && !t.endsWith(u';'))
        t += QStringLiteral("; ");
    return t;
}

QString TDfxDFeDANFeReport::TextoDocumentoDestinatario(const QString& numero) const
{
    if (numero.isEmpty())
        return {};
    // The length alone picks the label. A punctuated CPF also has 14 characters, so the number
    // must come without punctuation.
    return (numero.size() == 14 ? QStringLiteral(" CNPJ: ") : QStringLiteral(" CPF: ")) + FormatarCNPJouCPF(numero);
}

QString TDfxDFeDANFeReport::TextoInfAdProd(const TNFe& nfe, int item) const
{
    if (ExibeInforAdicProduto != TExibeInforAdicProduto::infDescricao || !itemValidoDANFeReport(nfe, item))
        return {};
    const QString inf = nfe.Det[item].infAdProd.trimmed();
    if (inf.isEmpty())
        return {};
    // Starts with a separator because the result is appended to the product name; an empty result
    // adds nothing there.
    return SeparadorDetalhamentos() + TrocarPontoEVirgula(inf, SeparadorDetalhamentos());
}

QString TDfxDFeDANFeReport::TextoPedidoItem(const TNFe& nfe, int item) const
{
    if (!ImprimeXPedNItemPed || !itemValidoDANFeReport(nfe, item))
        return {};
    const auto& prod = nfe.Det[item].Prod;
    if (prod.xPed.isEmpty() && prod.nItemPed.isEmpty())
        return {};
    // The leading ";" turns into the separator from the product name: with " - " the text becomes
    // " - N.Pedido = 10  N.Item = 2". A ";" inside the order number is replaced too.
    QString t = QStringLiteral(";N.Pedido = ") + prod.xPed + QStringLiteral("  N.Item = ") + prod.nItemPed;
    return t.replace(u';', SeparadorDetalhamentos());
}

QString TDfxDFeDANFeReport::TextoInfCpl(const TNFe& nfe) const
{
    return nfe.InfAdic.infCpl;
}

namespace {

// Two entries give "A: 1;B: 2; ", the ending letting another text follow directly. An empty list
// gives an empty text, not a lone separator.
template <typename Lista> QString camposObservacao(const Lista& lista)
{
    QStringList entradas;
    for (const auto& o : lista)
        entradas << o.xCampo + QStringLiteral(": ") + o.xTexto;
    return entradas.isEmpty() ? QString() : entradas.join(u';') + QStringLiteral("; ");
}

} // namespace

QString TDfxDFeDANFeReport::TextoObsCont(const TNFe& nfe) const
{
    // The switch governs the taxpayer's observations only; those of the tax authority in
    // TextoObsFisco are made regardless.
    return ImprimeInfContr ? camposObservacao(nfe.InfAdic.obsCont) : QString();
}

QString TDfxDFeDANFeReport::TextoObsFisco(const TNFe& nfe) const
{
    return camposObservacao(nfe.InfAdic.obsFisco);
}

QString TDfxDFeDANFeReport::TextoProcRef(const TNFe& nfe) const
{
    QStringList entradas;
    for (const auto& p : nfe.InfAdic.procRef)
        entradas << QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + p.nProc + QStringLiteral(" - ORIGEM: ")
                + IndProcToStr(p.indProc);
    return entradas.isEmpty() ? QString() : entradas.join(u';') + QStringLiteral("; ");
}

QString TDfxDFeDANFeReport::TextoValorTotalItem(const Decimal& vDesc, const Decimal& vProd) const
{
    // Subtracts just the discount passed in; relieved ICMS counts only if the caller includes it,
    // as DescontoItem does.
    return FormatarValor(ImprimeTotalLiquido ? vProd - vDesc : vProd);
}

QString TDfxDFeDANFeReport::TextoCSTCSOSN(bool regimeNormal, const QString& csosn, const QString& cst) const
{
    static const QStringList monofasicos { QStringLiteral("02"), QStringLiteral("15"), QStringLiteral("53"),
        QStringLiteral("61") };
    // These CST codes take precedence over the CSOSN even outside the normal regime: CSOSN "102"
    // with CST "61" gives "61", with CST "00" it gives "102".
    return regimeNormal || monofasicos.contains(cst) ? cst : csosn;
}

QString TDfxDFeDANFeReport::TextoTributosItem(const Decimal& vTotTrib) const
{
    return ExibeTotalTributosItem ? FormatarValor(vTotTrib) : QStringLiteral("0,00");
}

QString TDfxDFeDANFeReport::TextoDescricaoProduto(const TNFe& nfe, int item) const
{
    if (!itemValidoDANFeReport(nfe, item))
        return {};
    return nfe.Det[item].Prod.xProd + TextoInfAdProd(nfe, item) + TextoPedidoItem(nfe, item);
}

// The parts are bits to be combined, and pvFrete covers insurance as well. With vProd 100,
// discount 10, freight 7 and insurance 1, pvDesconto | pvFrete gives 98; zero gives the gross 100.
Decimal TDfxDFeDANFeReport::ValorLiquidoItem(const TNFe& nfe, int item, int partes) const
{
    if (!itemValidoDANFeReport(nfe, item))
        return Decimal(0);
    const auto& prod = nfe.Det[item].Prod;
    Decimal v = prod.vProd;
    if (partes & pvDesconto)
        v -= DescontoItem(nfe, item);
    if (partes & pvOutro)
        v += prod.vOutro;
    if (partes & pvFrete)
        v += prod.vFrete.valor() + prod.vSeg.valor();
    return v;
}

// Obeys the same switch as DescontoItem, so the total and the item discounts change together.
Decimal TDfxDFeDANFeReport::DescontoTotal(const TNFe& nfe) const
{
    Decimal v = nfe.Total.ICMSTot.vDesc;
    if (ExibeICMSDesoneradoComoDesconto)
        v += nfe.Total.ICMSTot.vICMSDeson;
    return v;
}

Decimal TDfxDFeDANFeReport::DescontoItem(const TNFe& nfe, int item) const
{
    if (!itemValidoDANFeReport(nfe, item))
        return Decimal(0);
    Decimal v = nfe.Det[item].Prod.vDesc;
    if (ExibeICMSDesoneradoComoDesconto)
        v += nfe.Det[item].Imposto.ICMS.vICMSDeson;
    return v;
}

QString TDfxDFeDANFeReport::TextoSistema() const
{
    return Sistema.trimmed().isEmpty() ? LinhaCreditos : Sistema;
}

QString TDfxDFeDANFeReport::DefinirPathPDF(const QString& pasta) const
{
    if (QuantidadeNotas() == 0)
        return pasta;
    // The first note decides the folder for the whole batch: its model, issuer and date are used
    // even if later notes differ.
    const TNFe& primeira = Nota(0);
    auto& arquivos = DfxNFe->Configuracoes().Arquivos();
    QString literal;
    if (arquivos.AdicionarLiteral) {
        switch (primeira.Ide.mod) {
        case 55:
            literal = QStringLiteral("NFe");
            break;
        case 65:
            literal = QStringLiteral("NFCe");
            break;
        default:
            // Model 0 means not set, so the component's own model name is used; any other model
            // adds no literal.
            literal = primeira.Ide.mod == 0 ? DfxNFe->GetNomeModeloDFe() : QString();
        }
    }
    const QDateTime data = arquivos.EmissaoPathNFe ? primeira.Ide.dEmi : plataforma::agora();
    return arquivos.GetPath(comBarraFinal(pasta), literal, primeira.Emit.CNPJCPF, primeira.Emit.IE, data);
}

QString TDfxDFeDANFeReport::PastaPDF() const
{
    QString pasta = m_pathPDF.trimmed();
    if (pasta.isEmpty())
        pasta = plataforma::caminhoLocal(QStringLiteral("pdf"));
    // The component's folder rules apply to the default folder too, which is why the fallback
    // comes first.
    if (UsaSeparadorPathPDF)
        pasta = DefinirPathPDF(pasta);
    return pasta;
}

QString TDfxDFeDANFeReport::NomeArquivoPDF(const QString& idDocumento, const QString& sufixo) const
{
    // Only a bare file name is taken, so no name reaches outside the chosen folder.
    const QString nome
        = m_nomeDocumento.isEmpty() ? CaracteresChave(idDocumento) + sufixo : QFileInfo(m_nomeDocumento).fileName();
    return QDir::cleanPath(QDir(plataforma::caminhoLocal(PastaPDF())).filePath(nome));
}

QList<const TNFe*> TDfxDFeDANFeReport::NotasDoPedido(const TNFe* nfe) const
{
    if (nfe)
        return { nfe };
    // The pointers refer to the component's own notes; the caller does not own them. Without a
    // component the list is empty.
    QList<const TNFe*> notas;
    for (int i = 0; i < QuantidadeNotas(); ++i)
        notas << &Nota(i);
    return notas;
}

const TNFe& TDfxDFeDANFeReport::NotaOuPrimeira(const TNFe* nfe) const
{
    if (nfe)
        return *nfe;
    // The same error covers a missing component and a linked one without notes.
    if (QuantidadeNotas() == 0)
        throw Erro(QStringLiteral("Componente DfxNFe não atribuído"));
    return Nota(0);
}

void TDfxDFeDANFeReport::ExigirComponente(const TNFe* nfe) const
{
    // Looser than NotaOuPrimeira: a linked component with no notes passes, which suits printing
    // events alone.
    if (!nfe && !DfxNFe)
        throw Erro(QStringLiteral("Componente DfxNFe não atribuído"));
}

QList<std::pair<int, const TNFe*>> TDfxDFeDANFeReport::EventosComNotas(const TNFe* nfe) const
{
    QList<std::pair<int, const TNFe*>> pares;
    if (!DfxNFe)
        return pares;
    const auto& eventos = DfxNFe->EventoNFe().Evento;
    for (int e = 0; e < eventos.Count(); ++e) {
        // A given note goes with every event without comparing keys; with no notes loaded each
        // event is paired with nullptr.
        if (nfe || QuantidadeNotas() == 0) {
            pares.append({ e, nfe });
            continue;
        }
        // Both keys pass through CaracteresChave, so the "NFe" prefix of a note's ID does not
        // prevent a match. The first matching note wins.
        const QString chave = CaracteresChave(eventos[e].InfEvento.chNFe);
        const TNFe* par = nullptr;
        for (int n = 0; n < QuantidadeNotas() && !par; ++n)
            if (CaracteresChave(Nota(n).infNFe.ID) == chave)
                par = &Nota(n);
        // An event without a matching note is kept with nullptr, so there is one pair per event,
        // in batch order.
        pares.append({ e, par });
    }
    return pares;
}

} // namespace pellurix::dfe::printing
