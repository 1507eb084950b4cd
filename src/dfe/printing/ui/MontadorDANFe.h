#pragma once

#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/ui/BlocosDANFe.h"
#include "dfe/printing/ui/ColunasDANFe.h"
#include "dfe/printing/ui/DANFeRL.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <memory>

// The builder of the A4 DANFE (portrait and landscape) that LayoutDANFeRetrato hands out; its blocks are
// split between LayoutDANFeRetrato.cpp (page frame, issuer, items, foot) and BlocosTituloDANFe.cpp (the
// blocks printed once on page 1).
namespace pellurix::dfe::printing::danfe {

using nfe::TNFe;

inline constexpr auto kEsq = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr auto kCentro = Qt::AlignCenter;
inline const QColor kCinza(0xDD, 0xDD, 0xDD);
inline const QColor kDestaque(0xE5, 0xE5, 0xE5);

inline QString valor(const Decimal& v)
{
    return FormatarValor(v);
}

// The DANFE of one note as band report; sizes in design pixels.
class MontadorDANFe : public std::enable_shared_from_this<MontadorDANFe> {
public:
    MontadorDANFe(const TDfxNFeDANFeRL& danfe, const TNFe& nfe, const QImage& logo, bool paisagem)
        : d(danfe)
        , n(nfe)
        , m_logo(logo)
        , paisagem(paisagem)
        , f(Fontes_DANFe(danfe, paisagem))
        , sit(Situacao_DANFe(danfe, nfe))
        , escala(MmPorPx(danfe))
        , A(std::max(10, danfe.AltLinhaComun))
        , colunas(Colunas_DANFe(danfe, nfe, paisagem))
    {
        if (!danfe.MarcadAgua.isEmpty() && QFileInfo::exists(danfe.MarcadAgua))
            m_marca = QImage(danfe.MarcadAgua);
        W = paisagem ? 998 : 740;
        // The landscape stub is a vertical panel beside the bands of page 1.
        x0 = paisagem && d.PosCanhoto != TPosRecibo::prRodape ? 57 + 16 : 0;
        montarDadosAdicionais();
    }

    RelatorioBandas relatorio();

private:
    const TDfxNFeDANFeRL& d;
    const TNFe& n;
    QImage m_logo, m_marca;
    bool paisagem;
    FontesDANFe f;
    SituacaoDANFe sit;
    qreal escala;
    int A;
    ColunasDANFe colunas;
    qreal W = 740, x0 = 0;
    QString m_infCpl, m_continuacao;
    qreal m_alturaInfCpl = 120;

    Pincel pincel(Banda& b, qreal y = 0) const { return Pincel(b, escala, x0, y); }

    QString textoNumero() const
    {
        if (paisagem)
            return QStringLiteral("Nº ") + FormatarNumeroDocumento(QString::number(n.Ide.nNF));
        // Every digit of a longer number is printed (seven at least).
        return QStringLiteral("Nº ") + ZerosEsquerda(n.Ide.nNF, 7);
    }
    QString textoSerie() const
    {
        return QStringLiteral("SÉRIE ") + (paisagem ? QString::number(n.Ide.serie) : ZerosEsquerda(n.Ide.serie, 3));
    }
    bool continuo() const { return d.FormularioContinuo; }
    bool resumoCanhoto() const { return d.ExibeResumoCanhoto; }

    // A block's title: above its box in portrait, turned beside it in landscape. Answers the box's left.
    qreal tituloBloco(
        Pincel& p, qreal& y, qreal alturaCaixa, const QString& retrato, const QString& paisagemTexto) const
    {
        if (!paisagem) {
            p.texto(0, y, W, 10, retrato, f.titulo, Qt::AlignLeft | Qt::AlignBottom);
            y += 11;
            return 0;
        }
        p.caixa(0, y, 18, alturaCaixa);
        p.girado(0, y + 1, 18, alturaCaixa - 3, paisagemTexto, f.titulo);
        return 20;
    }

    Banda canhoto() const;
    Banda canhotoVertical() const;
    Banda emitente(int pagina, int total) const;
    Banda banners() const;
    Banda cabecalhoItens(bool continuacao) const;
    Banda titulo();
    Banda item(int i) const;
    Banda rodape(int pagina) const;
    Banda continuacao() const;
    void destinatario(Banda& b);
    void local(Banda& b, const nfe::TLocal& local, const QString& titulo, const QString& tituloPaisagem);
    void fatura(Banda& b);
    void celulas(Banda& b, const QString& titulo, const QString& tituloCurto, const QList<QStringList>& itens,
        const QStringList& rotulos);
    void imposto(Banda& b);
    void transportador(Banda& b);
    void montarDadosAdicionais();
};

} // namespace pellurix::dfe::printing::danfe
