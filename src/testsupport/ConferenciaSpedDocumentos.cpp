#include "testsupport/ConferenciaSpedLinhas.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <cstdlib>

// The documents of block C as the Guia Prático asks them: what each situation carries, the NFC-e's exceptions, the
// values of the document against its formula and its analytic records, each item's ICMS against its base and rate,
// the CFOP's direction, the access key and the own numbering without holes.
namespace pellurix::teste::efd {

namespace {

bool entrada(const QString& cfop)
{
    return !cfop.isEmpty() && QStringLiteral("123").contains(cfop.front());
}

bool saidaCfop(const QString& cfop)
{
    return !cfop.isEmpty() && QStringLiteral("567").contains(cfop.front());
}

// CSTs whose item has no ICMS of its own: x30, x40, x41, x50, x60.
bool semIcmsProprio(const QString& cst)
{
    static const QStringList semIcms { QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("41"),
        QStringLiteral("50"), QStringLiteral("60") };
    return cst.size() == 3 && semIcms.contains(cst.mid(1));
}

// ICMS = base x rate / 100, within the rounding of the items summed into it.
bool icmsConfere(long long base, long long aliquota, long long icms, int itens)
{
    const long long esperado = (base * aliquota + 5000) / 10000; // cents x cents of percent
    const long long tolerancia = std::max<long long>(itens, esperado / 100);
    return std::llabs(icms - esperado) <= tolerancia;
}

class Documentos {
public:
    Documentos(const Arquivo& arquivo, QStringList& faltas)
        : m_arquivo(arquivo)
        , m_faltas(faltas)
    {
        for (const Linha* p : arquivo.doTipo(QStringLiteral("0150")))
            m_cnpjParticipante.insert(p->campo(2), p->campo(5));
    }

    void conferir()
    {
        for (const Documento& d : m_arquivo.documentos) {
            confereSituacao(d);
            confereChave(d);
            if (d.comValores()) {
                confereValores(d);
                for (const Linha* item : d.c170)
                    confereIcmsDaLinha(d, *item, 10, 11, 13, 14, 15, 1);
                for (const Linha* grupo : d.c190)
                    confereIcmsDaLinha(d, *grupo, 2, 3, 6, 4, 7, d.c170.isEmpty() ? 5 : int(d.c170.size()));
            }
        }
        confereNumeracaoPropria();
    }

private:
    void falta(const QString& texto) { m_faltas << texto; }

    void confereSituacao(const Documento& d)
    {
        const Linha& c = *d.c100;
        const QString situacao = d.situacao();
        const bool nfce = c.campo(5) == QLatin1String("65");
        if (nfce && !c.campo(4).isEmpty())
            falta(QStringLiteral("%1: NFC-e não informa COD_PART").arg(d.nome()));
        if (nfce)
            for (int campo = 23; campo <= 29; ++campo)
                if (!c.campo(campo).isEmpty())
                    falta(QStringLiteral("%1: NFC-e não informa o campo %2 do C100").arg(d.nome()).arg(campo));
        if (!d.c170.isEmpty() && d.proprio())
            falta(QStringLiteral("%1: C170 em documento de emissão própria").arg(d.nome()));
        if (d.comValores())
            return;
        // Cancelled (02, 03), denied (04) and voided (05) documents: only their identification.
        const bool inutilizado = situacao == QLatin1String("05");
        if (inutilizado && !c.campo(9).isEmpty())
            falta(QStringLiteral("%1: número inutilizado com chave de acesso").arg(d.nome()));
        if (!inutilizado && c.campo(9).isEmpty())
            falta(QStringLiteral("%1: documento de situação %2 sem chave de acesso").arg(d.nome(), situacao));
        bool comValores = !c.campo(4).isEmpty();
        for (int campo = 10; campo <= 29; ++campo)
            comValores = comValores || !c.campo(campo).isEmpty();
        if (comValores || !d.c170.isEmpty() || !d.c190.isEmpty())
            falta(QStringLiteral("%1: documento de situação %2 com valores").arg(d.nome(), situacao));
    }

    void confereChave(const Documento& d)
    {
        const Linha& c = *d.c100;
        const QString chave = c.campo(9);
        // The access key is required for an NF-e and an NFC-e, but for a voided number, which has none.
        const bool modeloEletronico = c.campo(5) == QLatin1String("55") || c.campo(5) == QLatin1String("65");
        if (chave.isEmpty() && modeloEletronico && c.campo(6) != QLatin1String("05"))
            falta(QStringLiteral("%1: C100 de modelo %2 sem CHV_NFE").arg(d.nome(), c.campo(5)));
        if (chave.isEmpty())
            return;
        if (chave.size() != 44) {
            falta(QStringLiteral("%1: CHV_NFE %2 não tem 44 caracteres").arg(d.nome(), chave));
            return;
        }
        // Digits, but for the issuer's CNPJ, which may hold capital letters; each counts its code less 48.
        int soma = 0;
        int peso = 2;
        for (qsizetype i = 42; i >= 0; --i) {
            const QChar ch = chave.at(i);
            const bool valido = ch.isDigit() || (i >= 6 && i <= 19 && ch >= u'A' && ch <= u'Z');
            if (!valido) {
                falta(QStringLiteral("%1: CHV_NFE %2 com caractere inválido").arg(d.nome(), chave));
                return;
            }
            soma += (ch.unicode() - 48) * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        if (chave.at(43).digitValue() != (resto < 2 ? 0 : 11 - resto))
            falta(QStringLiteral("%1: CHV_NFE %2 com dígito verificador errado").arg(d.nome(), chave));
        const QString cnpj = d.proprio() ? m_arquivo.cnpj : m_cnpjParticipante.value(c.campo(4));
        const QDate emissao = data(c.campo(10));
        QStringList partes;
        if (!cnpj.isEmpty() && chave.mid(6, 14) != cnpj)
            partes << QStringLiteral("CNPJ");
        if (chave.mid(20, 2) != c.campo(5))
            partes << QStringLiteral("modelo");
        if (chave.mid(22, 3) != c.campo(7).rightJustified(3, QLatin1Char('0')))
            partes << QStringLiteral("série");
        if (chave.mid(25, 9) != c.campo(8).rightJustified(9, QLatin1Char('0')))
            partes << QStringLiteral("número");
        if (emissao.isValid() && chave.mid(2, 4) != emissao.toString(QStringLiteral("yyMM")))
            partes << QStringLiteral("mês de emissão");
        if (!partes.isEmpty())
            falta(QStringLiteral("%1: CHV_NFE %2 não é a do documento (%3)")
                      .arg(d.nome(), chave, partes.join(QStringLiteral(", "))));
    }

    void confereValores(const Documento& d)
    {
        const Linha& c = *d.c100;
        // VL_DOC = VL_MERC - VL_DESC - VL_ABAT_NT + VL_FRT + VL_SEG + VL_OUT_DA + VL_ICMS_ST + VL_IPI
        const long long formula = valor(c, 16) - valor(c, 14) - valor(c, 15) + valor(c, 18) + valor(c, 19)
            + valor(c, 20) + valor(c, 24) + valor(c, 25);
        if (formula != valor(c, 12))
            falta(QStringLiteral("%1: VL_DOC %2 difere de VL_MERC - VL_DESC - VL_ABAT_NT + VL_FRT + VL_SEG + "
                                 "VL_OUT_DA + VL_ICMS_ST + VL_IPI = %3")
                      .arg(d.nome(), reais(valor(c, 12)), reais(formula)));
        long long c190[12] = {};
        for (const Linha* g : d.c190)
            for (int campo : { 5, 6, 7, 8, 9, 11 })
                c190[campo] += valor(*g, campo);
        if (valor(c, 21) != c190[6] || valor(c, 22) != c190[7])
            falta(QStringLiteral("%1: base ou ICMS do C100 difere da soma dos C190").arg(d.nome()));
        const std::pair<int, int> st[] = { { 23, 8 }, { 24, 9 }, { 25, 11 } };
        const char* nomes[] = { "VL_BC_ICMS_ST", "VL_ICMS_ST", "VL_IPI" };
        for (int i = 0; i < 3; ++i)
            if (valor(c, st[i].first) != c190[st[i].second])
                falta(QStringLiteral("%1: %2 do C100 (%3) difere da soma dos C190 (%4)")
                          .arg(d.nome(), QLatin1String(nomes[i]), reais(valor(c, st[i].first)),
                              reais(c190[st[i].second])));
        if (d.proprio())
            return;
        // Documents of third parties list their items, which add up to their analytic records.
        long long c170[25] = {};
        for (const Linha* i : d.c170)
            for (int campo : { 13, 15, 18, 24 })
                c170[campo] += valor(*i, campo);
        if (c170[13] != c190[6] || c170[15] != c190[7])
            falta(QStringLiteral("%1: soma dos C190 difere da soma dos C170").arg(d.nome()));
        if (c170[18] != c190[9] || c170[24] != c190[11])
            falta(QStringLiteral("%1: ST ou IPI dos C170 difere da soma dos C190").arg(d.nome()));
    }

    // An item (C170) or an analytic record (C190): its CFOP's direction, no own ICMS where the CST has none, and
    // its ICMS as its base times its rate.
    void confereIcmsDaLinha(
        const Documento& d, const Linha& l, int cst, int cfop, int base, int aliquota, int icms, int itens)
    {
        const QString codigo = l.campo(cfop);
        if (d.saida() ? !saidaCfop(codigo) : !entrada(codigo))
            falta(QStringLiteral("%1: %2 com CFOP %3 em documento de %4")
                      .arg(d.nome(), l.reg(), codigo, d.saida() ? QStringLiteral("saída") : QStringLiteral("entrada")));
        if (semIcmsProprio(l.campo(cst)) && (valor(l, base) != 0 || valor(l, icms) != 0))
            falta(QStringLiteral("%1: %2 de CST %3 com base ou ICMS próprio").arg(d.nome(), l.reg(), l.campo(cst)));
        if (!icmsConfere(valor(l, base), valor(l, aliquota), valor(l, icms), itens))
            falta(QStringLiteral("%1: %2 de CFOP %3 com ICMS %4, a base %5 a %6 % dá outro")
                      .arg(d.nome(), l.reg(), codigo, reais(valor(l, icms)), reais(valor(l, base)),
                          reais(valor(l, aliquota))));
    }

    // The branch's own NF-e and NFC-e of each series leave no number out between the first and the last of the
    // period: each is issued, cancelled, denied or voided.
    void confereNumeracaoPropria()
    {
        QMap<std::pair<QString, QString>, QSet<long long>> numeros;
        for (const Documento& d : m_arquivo.documentos) {
            const QString modelo = d.c100->campo(5);
            if (d.proprio() && (modelo == QLatin1String("55") || modelo == QLatin1String("65")))
                numeros[{ modelo, d.c100->campo(7) }].insert(d.c100->campo(8).toLongLong());
        }
        for (auto serie = numeros.cbegin(); serie != numeros.cend(); ++serie) {
            const auto [menor, maior] = std::minmax_element(serie->cbegin(), serie->cend());
            for (long long n = *menor; n <= *maior; ++n)
                if (!serie->contains(n))
                    falta(QStringLiteral("%1 série %2: número %3 ausente (nem emitido, cancelado, denegado nem "
                                         "inutilizado)")
                              .arg(serie.key().first == QLatin1String("65") ? QStringLiteral("NFC-e")
                                                                            : QStringLiteral("NF-e"),
                                  serie.key().second)
                              .arg(n));
        }
    }

    const Arquivo& m_arquivo;
    QStringList& m_faltas;
    QHash<QString, QString> m_cnpjParticipante;
};

} // namespace

void conferirDocumentos(const Arquivo& arquivo, QStringList& faltas)
{
    Documentos(arquivo, faltas).conferir();
}

} // namespace pellurix::teste::efd
