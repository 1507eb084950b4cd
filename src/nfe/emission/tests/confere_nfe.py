#!/usr/bin/env python3
"""Checks an NF-e apart from the program that wrote it: the access key's check digit and the totals
recomputed from the items. Prints what does not add up and exits 1; silent and 0 when all is right."""
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal

NS = {"n": "http://www.portalfiscal.inf.br/nfe"}


def valor(no, caminho):
    achado = no.find(caminho, NS)
    return Decimal(achado.text) if achado is not None and achado.text else Decimal("0")


def dv_chave(corpo):
    soma, peso = 0, 2
    for digito in reversed(corpo):
        soma += int(digito) * peso
        peso = 2 if peso == 9 else peso + 1
    resto = soma % 11
    return 0 if resto < 2 else 11 - resto


def main(arquivo):
    raiz = ET.parse(arquivo).getroot()
    inf = raiz.find(".//n:infNFe", NS)
    erros = []
    chave = inf.get("Id")[3:]
    if len(chave) != 44 or dv_chave(chave[:43]) != int(chave[43]):
        erros.append("dígito da chave errado: " + chave)
    if raiz.find(".//n:ide/n:cDV", NS).text != chave[43]:
        erros.append("cDV difere da chave")
    dets = inf.findall("n:det", NS)
    tot = inf.find("n:total/n:ICMSTot", NS)

    def soma(caminho):
        return sum((valor(d, caminho) for d in dets), Decimal("0"))

    servicos = [d for d in dets if d.find("n:imposto/n:ISSQN", NS) is not None]
    mercadorias = [d for d in dets if d not in servicos]
    vprod_itens = sum((valor(d, "n:prod/n:vProd") for d in mercadorias), Decimal("0"))
    pares = [("vProd", vprod_itens if mercadorias else Decimal("0")),
             ("vDesc", soma("n:prod/n:vDesc")),
             ("vFrete", soma("n:prod/n:vFrete")),
             ("vSeg", soma("n:prod/n:vSeg")),
             ("vOutro", soma("n:prod/n:vOutro")),
             ("vBC", soma("n:imposto/n:ICMS/*/n:vBC")),
             ("vICMS", soma("n:imposto/n:ICMS/*/n:vICMS")),
             ("vFCP", soma("n:imposto/n:ICMS/*/n:vFCP")),
             ("vIPI", soma("n:imposto/n:IPI/n:IPITrib/n:vIPI")),
             ("vIPIDevol", soma("n:impostoDevol/n:IPI/n:vIPIDevol"))]
    for nome, esperado in pares:
        if valor(tot, "n:" + nome) != esperado:
            erros.append("%s: total %s, itens %s" % (nome, valor(tot, "n:" + nome), esperado))
    vserv = valor(inf, "n:total/n:ISSQNtot/n:vServ")
    vnf = (valor(tot, "n:vProd") - valor(tot, "n:vDesc") + valor(tot, "n:vST") + valor(tot, "n:vFCPST")
           + valor(tot, "n:vFrete") + valor(tot, "n:vSeg") + valor(tot, "n:vOutro") + valor(tot, "n:vII")
           + valor(tot, "n:vIPI") + valor(tot, "n:vIPIDevol") + vserv)
    if valor(tot, "n:vNF") != vnf:
        erros.append("vNF: %s, recalculado %s" % (valor(tot, "n:vNF"), vnf))
    pagos = sum((valor(p, "n:vPag") for p in inf.findall("n:pag/n:detPag", NS)), Decimal("0"))
    fin = inf.find("n:ide/n:finNFe", NS).text
    if fin not in ("3", "4") and pagos - valor(inf, "n:pag/n:vTroco") != valor(tot, "n:vNF"):
        erros.append("pagamentos %s diferem de vNF %s" % (pagos, valor(tot, "n:vNF")))
    for e in erros:
        print(e)
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
