#pragma once

#include "dfe/core/xml/TipoCampoXML.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The writer of every fiscal XML message built by hand (NF-e/NFC-e, events, consultations, the
// signature template). It never stops on bad data: each field is checked against its type, sizes and
// occurrence, and each violation becomes a line of ListaDeAlertas; the document writer decides whether
// the alerts block the document.
namespace pellurix::dfe {

struct TGeradorOpcoes {
    bool SomenteValidar = false; // check and record alerts, write no field
    bool RetirarEspacos = true; // in escaped text fields, runs of blanks collapse
    bool RetirarAcentos = true; // in escaped text fields, accents go
    bool IdentarXML = false; // one element per line, indented
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false; // whole decimals written without places
    bool TagVaziaNoFormatoResumido = true; // "<tag/>" rather than "<tag></tag>"
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QChar DecimalChar = QLatin1Char('.');
    QString QuebraLinha; // what a line break of an escaped text becomes
    int NivelIdentacao = 0; // changed only by wGrupo
};

class TGerador {
public:
    QString ArquivoFormatoXML; // the XML written so far
    // The pipe-separated TXT written in the same pass, while LayoutArquivoTXT holds record templates:
    // keys "<B01>" naming the field identifiers of the record, then the record with a placeholder
    // "|" + field + "¨" per field. Lines are separated by CR until FinalizarTXT.
    QString ArquivoFormatoTXT;
    QStringList LayoutArquivoTXT;
    QStringList ListaDeAlertas; // never cleared by the writer
    QString IDNivel; // identifier of the group opened last, upper-cased
    TGeradorOpcoes Opcoes;
    QString Prefixo; // namespace prefix before every element name ("ns2:")
    QString TagNivel; // path of the open groups, for the alerts
    QString TagsForaDoNivel; // "|obsCont|obsFisco|": groups kept out of TagNivel (matched by beginning)
    QString TagsSemIdentacao; // groups written one level further left

    // Opens the group, or closes it when the tag text begins with "/". The text goes verbatim between
    // "<" and ">", so it may carry attributes or end with "/".
    void wGrupo(const QString& tag, const QString& id = {}, bool identar = true);
    void wCampo(TTipoCampoXML tipo, const QString& id, const QString& tag, int minimo, int maximo, int ocorrencias,
        const QVariant& valor, const QString& descricao = {}, bool parseTexto = true, const QString& atributo = {});
    // A "CNPJ" or a "CPF" element, chosen by the number of digits.
    void wCampoCNPJCPF(const QString& idCNPJ, const QString& idCPF, const QString& valor, bool obrigatorio = true,
        bool preencherZeros = true);
    // A "CNPJ" element for Brazil (country 1058), an empty one for any other country.
    void wCampoCNPJ(const QString& id, const QString& valor, int codigoPais, bool obrigatorio);
    // Appends XML made elsewhere (a signed document, a protocol) as it is.
    void wTexto(const QString& texto);
    void wAlerta(const QString& id, const QString& tag, const QString& descricao, const QString& mensagem);
    // Drops the records that received nothing, puts the document identifier in place of "^ID^", empties
    // the placeholders left and takes the keys off; the lines end joined by CR LF.
    void FinalizarTXT(const QString& idDocumento);

private:
    bool modoTXT() const { return !LayoutArquivoTXT.isEmpty(); }
    void abrirRegistrosTXT();
    void preencherTXT(const QString& campo, const QString& conteudo);
    QString identacao() const;
    void novaLinha();
};

} // namespace pellurix::dfe
