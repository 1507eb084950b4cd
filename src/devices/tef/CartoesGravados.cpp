#include "devices/tef/CartoesGravados.h"

#include "devices/tef/ArquivosTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/TrocaTef.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/numeros/FormatoNumero.h"

#include <algorithm>

namespace pellurix::tef {

namespace {
const QStringList kCabecalho = { QStringLiteral("Arquivo de transacoes confirmadas TEF."),
    QStringLiteral("Alocamento de varias formas de pagamento") };
const QString kSecao = QStringLiteral("DadosTransacao");

QStringList bloco(const TransacaoGravada& t)
{
    return { QStringLiteral("3 TEF-ULTIMO_DOC_VINCULADO      = ") + t.documento,
        QStringLiteral("3 TEF-ULTIMO_DOC_VALOR          = ") + t.valor.toString(2),
        QStringLiteral("3 TEF-ULTIMO_DOC_ADMINISTRADORA = ") + t.rede,
        QStringLiteral("3 TEF-ULTIMO_DOC_DATATRANSACAO  = ") + t.data,
        QStringLiteral("3 TEF-ULTIMO_DOC_HORAS          = ") + t.hora,
        QStringLiteral("3 TEF-ULTIMO_CV                 = ") + t.cv, QStringLiteral("9 FIM TRANSACOES CONFIRMADAS") };
}

std::vector<TransacaoGravada> lerBlocos(const QStringList& linhas)
{
    std::vector<TransacaoGravada> lidas(1);
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1Char('9'))) {
            if (lidas.size() >= 99)
                break;
            lidas.emplace_back();
            continue;
        }
        if (!l.startsWith(QLatin1Char('3')))
            continue;
        const QString chave = l.mid(2, 29).trimmed().toUpper();
        const QString valor = l.mid(34);
        TransacaoGravada& t = lidas.back();
        if (chave == QLatin1String("TEF-ULTIMO_DOC_VINCULADO"))
            t.documento = valor.trimmed();
        else if (chave == QLatin1String("TEF-ULTIMO_DOC_VALOR"))
            t.valor = Decimal::parse(valor.left(20).trimmed()).value_or(Decimal());
        else if (chave == QLatin1String("TEF-ULTIMO_DOC_ADMINISTRADORA"))
            t.rede = valor.left(15).trimmed();
        else if (chave == QLatin1String("TEF-ULTIMO_DOC_DATATRANSACAO"))
            t.data = valor.left(20).trimmed();
        else if (chave == QLatin1String("TEF-ULTIMO_DOC_HORAS"))
            t.hora = valor.left(20).trimmed();
        else if (chave == QLatin1String("TEF-ULTIMO_CV"))
            t.cv = valor.left(20).trimmed();
    }
    return lidas;
}
} // namespace

bool Acrescenta_Transacao_Gravada(const QString& arquivo, const TransacaoGravada& t, QString* erro)
{
    return gravarLinhas(arquivo, (existe(arquivo) ? QStringList() : kCabecalho) + bloco(t), true, erro);
}

std::vector<TransacaoGravada> Le_Transacoes_Gravadas(const QString& arquivo)
{
    const QStringList linhas = lerLinhas(arquivo);
    if (linhas.size() <= 8)
        return {};
    std::vector<TransacaoGravada> lidas = lerBlocos(linhas);
    const auto semRede
        = std::find_if(lidas.begin(), lidas.end(), [](const TransacaoGravada& t) { return t.rede.isEmpty(); });
    lidas.erase(semRede, lidas.end());
    return lidas;
}

bool Regrava_Transacoes(const QString& arquivo, const std::vector<TransacaoGravada>& transacoes)
{
    if (transacoes.empty())
        return apagar(arquivo);
    QStringList linhas = kCabecalho;
    for (const TransacaoGravada& t : transacoes)
        linhas += bloco(t);
    return gravarLinhas(arquivo, linhas, false);
}

QString Descreve_Transacao(const TransacaoGravada& t)
{
    return QStringLiteral("CV %1 - %2 - R$ %3")
        .arg(t.cv, t.rede, formatarComMascara(t.valor, QStringLiteral(",##0.00")));
}

void Guarda_Cartoes_Do_Cupom()
{
    const QString formas = arquivoNaTrabalho(kArquivoFormas);
    const QString guardados = arquivoNaTrabalho(kArquivoCartoesDoCupom);
    ArquivoIni ini(arquivoNaTrabalho(kArquivoTransacoes));
    // A record that cannot be kept leaves none: a stale one would name another coupon's cards.
    if (!existe(formas) || !copiar(formas, guardados)) {
        apagar(guardados);
        apagar(formas);
        return;
    }
    apagar(formas);
    ini.gravar(kSecao, kChaveCupomDosCartoes, ini.valor(kSecao, kChaveVendaDoCartao, QString()).trimmed());
    if (!ini.salvar())
        apagar(guardados);
}

std::vector<TransacaoGravada> Cartoes_Do_Cupom(int chaveCupom)
{
    const ArquivoIni ini(arquivoNaTrabalho(kArquivoTransacoes));
    if (chaveCupom <= 0 || ini.valor(kSecao, kChaveCupomDosCartoes, QString()).trimmed().toInt() != chaveCupom)
        return {};
    return Le_Transacoes_Gravadas(arquivoNaTrabalho(kArquivoCartoesDoCupom));
}

} // namespace pellurix::tef
